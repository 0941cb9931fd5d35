// What the failure rules make of a run in which one failable call failed, derived from the run in which
// nothing failed and from how far that run had got when the call came:
// - a failure that reaches a run's handler ends the run: the records listed before it stay, as far as
//   they were filled, none comes after, and the installer is notified once;
// - a failure the configuration layer answers with "nothing there" (no element, no value, no name, an
//   empty text) lets the run go on: the records listed before it stay, and only the element being
//   collected at the time comes out differently (or not at all);
// - a failure that only touches a text nobody reads (a system message, its buffer) changes nothing;
// - a failure before the section is open leaves the stream empty.
#pragma once

#include "sweep/InProcessAgent.h"

namespace sweep {

// Adds a test failure for everything in `faulted` (the run whose k-th failable call failed, k from 1)
// that the rules do not give, `reference` being the run in which nothing failed.
void ExpectWhatTheRulesGive(const EntryOutcome& reference, Mode mode, unsigned long long k,
                            const EntryOutcome& faulted);

}  // namespace sweep
