// The agent's owners of Win32 handles, each closing what it holds on every way out: the platform's one
// holder template, with the empty value each kind of handle has.
#pragma once

#include "platform/Holders.h"

namespace browse {

// The instance event: CreateEventW answers null when it fails.
using HandleHolder = win::UniqueHandle;

// The pipe's client end: CreateFileW answers INVALID_HANDLE_VALUE when it fails, which is never closed.
using FileHandleHolder = win::UniqueFileHandle;

}  // namespace browse
