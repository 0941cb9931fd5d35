#include "agent/BrowseMode.h"

namespace browse {

BrowseMode ChooseMode(const win::WideString& commandLine) {
    return commandLine.find(u"/AppPools", 0) != win::WideString::npos ? BrowseMode::AppPools : BrowseMode::Sites;
}

}  // namespace browse
