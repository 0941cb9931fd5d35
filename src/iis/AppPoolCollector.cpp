#include "iis/AppPoolCollector.h"

#include <memory>
#include <optional>

#include "iis/PropertyText.h"

namespace browse {

namespace {

// A missing property keeps the record's "???", so that the FrontEnd can tell it from an empty value.
void KeepStringForm(const ElementRef& pool, const WideString& property, WideString& field) {
    if (std::optional<WideString> text = ReadStringForm(pool, property)) field = std::move(*text);
}

}  // namespace

bool AppPoolCollector::operator()(const ElementRef& pool) const {
    if (!pool) return false;
    auto record = std::make_unique<BrowseItem>();
    record->name = ReadPropertyText(pool, u"name");
    record->kind = static_cast<std::int32_t>(RecordKind::AppPool);
    KeepStringForm(pool, u"managedRuntimeVersion", record->runtimeVersion);
    KeepStringForm(pool, u"managedPipelineMode", record->pipelineMode);
    KeepStringForm(pool, u"state", record->poolState);
    items_->push_back(std::move(record));
    return true;
}

}  // namespace browse
