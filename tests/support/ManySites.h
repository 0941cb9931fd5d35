// A configuration of many small sites, each with its root application, a virtual directory and an http
// binding: enough of them make the stream outgrow a pipe's buffer, so the agent is still writing when
// a test stops or drops its reader.
#pragma once

#include <string>

namespace testsupport {

std::string ManySitesConfig(int count);

}  // namespace testsupport
