// A counted reference to a configuration element; null means there is no element.
#pragma once

#include "platform/AppHostInterfaces.h"
#include "platform/Holders.h"

namespace browse {

using ElementRef = win::ComPtr<win::IAppHostElement>;

}  // namespace browse
