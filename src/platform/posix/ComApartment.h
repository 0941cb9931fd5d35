// The calling thread's COM apartment, shared by CoInitialize and CoCreateInstance.
#pragma once

namespace win::posix {

// True between a successful CoInitialize on this thread and its matching CoUninitialize.
bool ComInitializedOnThisThread();

// Releases the thread's error-information object, as the apartment's last CoUninitialize does.
void ReleaseThreadErrorInfo();

}  // namespace win::posix
