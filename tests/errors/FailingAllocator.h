// This test program's operator new can be told to fail, so that an allocation failure in the middle of
// composing a text is a real one.
#pragma once

namespace failing_allocator {

// The `nth` allocation from now (1 = the next one) throws std::bad_alloc; later ones succeed.
void FailNth(unsigned long nth);
// Every allocation from now throws, until Disarm.
void FailAll();
void Disarm();
// Allocations made since the last arming or disarming.
unsigned long Count();

}  // namespace failing_allocator
