// A path as the configuration writes it ("%SystemDrive%\inetpub\wwwroot") with the environment
// variables of this process put in, as ExpandEnvironmentStrings gives it: a variable that is not set
// stays as written, and so does a lone "%".
#pragma once

#include <string>
#include <string_view>

namespace browse::picker {

std::u16string ExpandEnvironment(std::u16string_view text);

}  // namespace browse::picker
