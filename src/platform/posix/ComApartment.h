// The calling thread's COM apartment, shared by CoInitialize and CoCreateInstance.
#pragma once

namespace win::posix {

// True between a successful CoInitialize on this thread and its matching CoUninitialize.
bool ComInitializedOnThisThread();

}  // namespace win::posix
