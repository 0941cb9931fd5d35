#include "support/ManySites.h"

namespace testsupport {

std::string ManySitesConfig(int count) {
    std::string xml = "<configuration><system.applicationHost><sites>";
    for (int id = 1; id <= count; ++id) {
        const std::string n = std::to_string(id);
        xml += "<site name=\"Site " + n + "\" id=\"" + n + "\"><application path=\"/\"><virtualDirectory path=\"/\" " +
               "physicalPath=\"C:\\inetpub\\site" + n + "\" /></application><bindings><binding protocol=\"http\" " +
               "bindingInformation=\"*:80:site" + n + ".example\" /></bindings></site>";
    }
    return xml + "</sites></system.applicationHost></configuration>";
}

}  // namespace testsupport
