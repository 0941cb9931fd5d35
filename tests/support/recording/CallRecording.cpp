// Linked into the test programs whose tests read the calls the stand-ins record (CMakeLists.txt): it
// turns recording on before any test runs. Kept out of the shared support library, where a file that
// nothing refers to would not be linked in.
#include "seams/CallRecording.h"

namespace {

const bool recording = (seams::SetCallRecording(true), true);

}  // namespace
