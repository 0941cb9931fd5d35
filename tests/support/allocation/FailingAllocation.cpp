#include "support/allocation/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace allocfail {
namespace {

struct State {
    unsigned long long count = 0;
    unsigned long long failAt = 0;  // 0: not armed
    bool andAfter = false;
    bool raised = false;
};

thread_local State state;

bool ShouldFail() {
    ++state.count;
    if (state.failAt == 0) return false;
    return state.count == state.failAt || (state.andAfter && state.count > state.failAt);
}

}  // namespace

void FailAllocation(unsigned long long nth, bool andAfter) {
    state = State{0, nth, andAfter, false};
}

void Disarm() {
    state.failAt = 0;
}

unsigned long long AllocationCount() {
    return state.count;
}

bool FailureRaised() {
    return state.raised;
}

}  // namespace allocfail

void* operator new(std::size_t size) {
    if (allocfail::ShouldFail()) {
        allocfail::state.raised = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

// Every other form of new and delete goes through the two above, as the standard library's own do, so
// that each block is allocated and freed by the same pair (AddressSanitizer checks the pairing) and the
// nothrow and array forms can be made to fail as well.
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return ::operator new(size, std::nothrow);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
