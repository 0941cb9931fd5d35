#include "iis/ApplicationCollector.h"

#include <memory>

#include "apphost/CollectionWalk.h"
#include "apphost/ElementNavigation.h"
#include "iis/MetabasePath.h"
#include "iis/PropertyText.h"

namespace browse {

namespace {

constexpr char16_t RootPath[] = u"/";

std::unique_ptr<BrowseItem> NewApplicationRecord(WideString name, WideString metabasePath, bool isApplication) {
    auto record = std::make_unique<BrowseItem>();
    record->kind = static_cast<std::int32_t>(RecordKind::Application);
    record->name = std::move(name);
    record->isApplication = isApplication;
    record->metabasePath = std::move(metabasePath);
    return record;
}

}  // namespace

bool ApplicationCollector::operator()(const ElementRef& element) const {
    if (!element) return false;
    const WideString path = ReadPropertyText(element, u"path");
    if (ElementNameIs(element, u"application")) {
        CollectApplication(element, path);
    } else {
        CollectVirtualDirectory(element, path);
    }
    return true;
}

// The root application is the site itself; any other gets a record before its directories are walked,
// so that its root directory finds it.
void ApplicationCollector::CollectApplication(const ElementRef& application, const WideString& path) const {
    if (path != RootPath) {
        context_.items->push_back(
            NewApplicationRecord(*context_.siteName + path, MakeMetabasePath(context_.siteId, nullptr, &path), true));
    }
    ApplicationContext nested = context_;
    nested.applicationPath = &path;
    ApplyPredicate(application, ApplicationCollector(nested));
}

void ApplicationCollector::CollectVirtualDirectory(const ElementRef& directory, const WideString& path) const {
    WideString joined;
    const std::u16string_view owner = OwnerName(joined);
    WideString physicalPath = ReadPropertyText(directory, u"physicalPath");
    if (path != RootPath) {
        WideString name;
        name.reserve(owner.size() + path.size());
        name.append(owner).append(path);
        auto record = NewApplicationRecord(std::move(name),
                                           MakeMetabasePath(context_.siteId, context_.applicationPath, &path), false);
        record->physicalPath = std::move(physicalPath);
        context_.items->push_back(std::move(record));
        return;
    }
    // The root directory's folder is its application's: the site record for the root application.
    if (BrowseItem* ownerRecord = context_.names->FindFirst(owner)) ownerRecord->physicalPath = std::move(physicalPath);
}

// The site's name where it lies when there is no application path or it is "/"; otherwise joined with
// the application path in `joined`.
std::u16string_view ApplicationCollector::OwnerName(WideString& joined) const {
    const WideString* application = context_.applicationPath;
    if (application == nullptr || *application == RootPath) return *context_.siteName;
    joined.reserve(context_.siteName->size() + application->size());
    joined.append(*context_.siteName).append(*application);
    return joined;
}

}  // namespace browse
