// Test seam of the pipe client: a test can act at an exact point of a stream, for instance make the
// reader go away right after the first write, so that every later write fails for real.
#pragma once

#include <functional>

namespace win::posix {

// `hook` runs at the end of every WriteFile on a pipe handle, after the write; an empty one removes it.
void SetAfterPipeWriteHook(std::function<void()> hook);

}  // namespace win::posix
