// An applicationHost.config around the contents of its two sections, for tests that need only a few
// sites or pools: one place that spells the wrapper.
#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// `sites` inside <sites> and `pools` inside <applicationPools>, in a UTF-8 document with a declaration.
inline std::string ConfigWith(std::string_view sites, std::string_view pools = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n  <system.applicationHost>\n"
           "    <applicationPools>\n" +
           std::string(pools) + "    </applicationPools>\n    <sites>\n" + std::string(sites) +
           "    </sites>\n  </system.applicationHost>\n</configuration>\n";
}

}  // namespace testsupport
