// The in-memory diagnostic trail: one list for the process, created on first use and freed at exit.
#include "apphost/MessageTrail.h"

namespace browse {
namespace {

std::vector<WideString>& Trail() {
    static std::vector<WideString> trail;
    return trail;
}

}  // namespace

// A message that repeats the one just before it adds nothing; one that comes back later is kept again.
void AddTrailMessage(const WideString& text) {
    std::vector<WideString>& trail = Trail();
    if (!trail.empty() && trail.back() == text) return;
    trail.push_back(text);
}

const std::vector<WideString>& MessageTrail() {
    return Trail();
}

void ClearMessageTrailForTesting() {
    Trail().clear();
}

}  // namespace browse
