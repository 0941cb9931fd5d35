// An owned POSIX file descriptor, closed on every way out unless detached.
#pragma once

#include "platform/Holders.h"

namespace win::posix {

// Closes `fd`, keeping errno: callers report the error of the call that failed, not of this close.
void CloseDescriptor(int fd);

using Descriptor = UniqueResource<int, &CloseDescriptor, -1>;

// flock that keeps going when a signal interrupts it.
int FlockRetrying(int fd, int operation);

}  // namespace win::posix
