// Lists a site's applications and their virtual directories as Application records, and gives the site
// and each application the physical path of its root virtual directory. One collector serves both levels:
// walked over a site's collection it meets applications, walked over an application's collection it
// meets virtual directories, and the element's name tells which.
#pragma once

#include <cstdint>
#include <string_view>

#include "apphost/ElementRef.h"
#include "iis/RecordNameIndex.h"
#include "records/BrowseItem.h"

namespace browse {

struct ApplicationContext {
    ItemList* items;
    RecordNameIndex* names;             // finds the record a root virtual directory belongs to
    const WideString* siteName;         // the name of the site's record, where it lies in the list
    const WideString* applicationPath;  // the application whose directories are walked; null at the site level
    std::int32_t siteId;
};

class ApplicationCollector {
public:
    explicit ApplicationCollector(const ApplicationContext& context) : context_(context) {}

    bool operator()(const ElementRef& element) const;

private:
    void CollectApplication(const ElementRef& application, const WideString& path) const;
    void CollectVirtualDirectory(const ElementRef& directory, const WideString& path) const;
    std::u16string_view OwnerName(WideString& joined) const;

    ApplicationContext context_;
};

}  // namespace browse
