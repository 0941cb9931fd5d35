// The error information the host leaves for its caller when a section cannot be opened because the file
// cannot be read, as the IIS configuration system does: a description of the shape
//   Filename: <the file>\r\nLine number: <line>\r\nError: <what is wrong>\r\n\r\n
// (the line only where the fault has one place), so that a FrontEnd can say which file, where and why.
#pragma once

#include <filesystem>
#include <string>

#include "confighost/ConfigFault.h"
#include "platform/WinTypes.h"

namespace confighost {

// The description for a load of `file` that failed with `hr`; empty for a failure that is not the file's.
std::u16string LoadFailureDescription(const std::filesystem::path& file, win::HRESULT hr, const ConfigFault& fault);

// Sets the thread's error information to the description of that failure (SetErrorInfo), or clears it.
void ReportLoadFailure(const std::filesystem::path& file, win::HRESULT hr, const ConfigFault& fault);

}  // namespace confighost
