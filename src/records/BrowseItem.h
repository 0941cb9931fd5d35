// The one record the inventory produces and the FrontEnd receives, and its text form.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/WinTypes.h"

namespace browse {

using win::WideString;

enum class BrowseItemKind : std::int32_t { None = 0, AppPool = 2, Site = 3, Application = 4 };

enum class SiteState : std::int32_t {
    Unknown = -1,
    Starting = 1,
    Started = 2,
    Stopping = 3,
    Stopped = 4,
    Pausing = 5,
    Paused = 6,
    Continuing = 7,
};

inline constexpr char16_t FieldSeparator = u'\u0002';
inline constexpr char16_t RecordSeparator = u'\u0001';
inline constexpr char16_t ListJoiner[] = u"$";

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

    // The record's text: thirteen fields, a FieldSeparator after each of the first twelve.
    WideString Serialize() const;

private:
    void Reset();
};

// Records are appended only and never move: other code keeps references into listed records.
using ItemList = std::vector<std::unique_ptr<BrowseItem>>;

WideString JoinList(const std::vector<WideString>& list, const WideString& joiner);

}  // namespace browse
