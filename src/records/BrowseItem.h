// The one record the inventory produces and the FrontEnd receives, and its text form.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WinTypes.h"
#include "records/StreamFormat.h"

namespace browse {

using win::WideString;

struct BrowseItem {
    BrowseItem();

    std::int32_t kind;
    std::int32_t id;
    WideString metabasePath;
    WideString name;
    WideString physicalPath;
    std::vector<WideString> httpBindings;
    std::vector<WideString> httpsBindings;
    std::vector<WideString> certificates;
    std::int32_t state;
    bool isApplication;
    WideString poolState;
    WideString runtimeVersion;
    WideString pipelineMode;

    // The record's text: FieldCount fields, a FieldSeparator after each but the last.
    WideString Serialize() const;

private:
    void Reset();
};

// Records are appended only and never move: other code keeps references into listed records.
using ItemList = std::vector<std::unique_ptr<BrowseItem>>;

WideString JoinList(const std::vector<WideString>& list, const WideString& joiner);

}  // namespace browse
