#include "iis/SiteCollector.h"

#include <memory>

#include "apphost/CollectionWalk.h"
#include "apphost/ElementNavigation.h"
#include "apphost/PropertyAccess.h"
#include "iis/ApplicationCollector.h"
#include "iis/BindingDecoder.h"
#include "iis/MetabasePath.h"
#include "iis/PropertyText.h"
#include "platform/AsciiCase.h"
#include "platform/Holders.h"
#include "records/StreamFormat.h"

namespace browse {

namespace {

std::int32_t ReadSiteId(const ElementRef& site) {
    win::UniqueVariant id;
    *id.Put() = GetPropertyValue(site, u"id", false);
    return VariantToInt(id.Get());
}

// Everything the site element itself says; the record is listed only once all of it was read.
std::unique_ptr<BrowseItem> NewSiteRecord(const ElementRef& site) {
    auto record = std::make_unique<BrowseItem>();
    record->kind = static_cast<std::int32_t>(RecordKind::Site);
    record->id = ReadSiteId(site);
    record->name = ReadPropertyText(site, u"name");
    record->isApplication = true;
    record->metabasePath = MakeMetabasePath(record->id, nullptr, nullptr);
    record->state = SiteStateCode(ReadStringForm(site, u"state").value_or(WideString()));
    return record;
}

}  // namespace

std::int32_t SiteStateCode(const WideString& stateText) {
    for (const auto& [state, word] : SiteStateWords)
        if (win::EqualsIgnoringAsciiCase(std::u16string_view(stateText), word)) return static_cast<std::int32_t>(state);
    return static_cast<std::int32_t>(SiteState::Unknown);
}

bool SiteCollector::operator()(const ElementRef& site) const {
    if (!site) return false;
    BrowseItem& record = *items_->emplace_back(NewSiteRecord(site));

    ElementRef bindings = GetChildElement(site, u"bindings");
    if (!bindings) return false;
    ApplyPredicate(bindings, BindingDecoder(record));
    ApplyPredicate(site, ApplicationCollector({items_, names_, &record.name, nullptr, record.id}));
    return true;
}

}  // namespace browse
