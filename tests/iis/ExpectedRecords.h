// Expected records in the form RecordLines.h gives them, written by what a test means rather than by
// counting separators.
#pragma once

#include <string>

namespace iistest {

inline std::string MetabasePath(long long siteId, const std::string& suffix = "") {
    return "IIS://LocalHost/W3SVC/" + std::to_string(siteId) + "/ROOT" + suffix;
}

struct SiteFields {
    long long id;
    std::string name;
    std::string physicalPath;
    std::string http = "";
    std::string https = "";
    std::string certificates = "";
    int state = 2;  // Started, as a site that starts with the server reports itself
};

inline std::string SiteRecord(const SiteFields& site) {
    return "3|" + std::to_string(site.id) + "|" + MetabasePath(site.id) + "|" + site.name + "|" + site.physicalPath +
           "|" + site.http + "|" + site.https + "|" + site.certificates + "|" + std::to_string(site.state) +
           "|true|???|???|???";
}

// An application (isApplication true) or a virtual directory below a site's root.
inline std::string ChildRecord(bool isApplication, long long siteId, const std::string& pathSuffix,
                               const std::string& name, const std::string& physicalPath) {
    return "4|-1|" + MetabasePath(siteId, pathSuffix) + "|" + name + "|" + physicalPath + "||||-1|" +
           (isApplication ? "true" : "false") + "|???|???|???";
}

inline std::string AppRecord(long long siteId, const std::string& path, const std::string& name,
                             const std::string& physicalPath = "") {
    return ChildRecord(true, siteId, path, name, physicalPath);
}

inline std::string DirRecord(long long siteId, const std::string& path, const std::string& name,
                             const std::string& physicalPath) {
    return ChildRecord(false, siteId, path, name, physicalPath);
}

inline std::string PoolRecord(const std::string& name, const std::string& state, const std::string& runtime,
                              const std::string& pipeline) {
    return "2|-1||" + name + "|||||-1|false|" + state + "|" + runtime + "|" + pipeline;
}

}  // namespace iistest
