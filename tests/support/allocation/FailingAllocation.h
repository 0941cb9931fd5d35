// Makes the standard allocation fail for real: the test programs built with this replace the global
// operator new, which raises std::bad_alloc once armed. Only the allocations of this thread after arming
// count.
#pragma once

namespace allocfail {

// The `nth` allocation from now on (1 = the next one) fails; with `andAfter`, every later one too.
void FailAllocation(unsigned long long nth, bool andAfter = false);
// Stops failing; what was counted and raised stays readable.
void Disarm();
// Allocations made since the last FailAllocation.
unsigned long long AllocationCount();
// Whether an armed failure was raised since the last FailAllocation.
bool FailureRaised();

}  // namespace allocfail
