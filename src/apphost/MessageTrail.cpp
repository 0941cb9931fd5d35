// The in-memory diagnostic trail: one list for the process, created on first use and freed at exit.
#include "apphost/MessageTrail.h"

#include "apphost/TrailStore.h"

namespace browse {
namespace {

TrailStore& TheTrail() {
    static TrailStore trail;
    return trail;
}

}  // namespace

// A message that repeats the one just before it adds nothing; one that comes back later is kept again.
void AddTrailMessage(std::u16string_view text) {
    TheTrail().Add(text);
}

void AddTrailMessage(const TrailTemplate& form, std::initializer_list<std::u16string_view> values) {
    TheTrail().Add(form, values);
}

std::vector<WideString> MessageTrail() {
    return TheTrail().Entries();
}

void ClearMessageTrailForTesting() {
    TheTrail().Clear();
}

}  // namespace browse
