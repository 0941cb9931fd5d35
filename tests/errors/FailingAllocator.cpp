#include "FailingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace failing_allocator {
namespace {

std::atomic<unsigned long> failAt{0};  // 0: not armed
std::atomic<bool> failAll{false};
std::atomic<unsigned long> count{0};

bool NextFails() {
    const unsigned long made = ++count;
    return failAll || made == failAt;
}

}  // namespace

void FailNth(unsigned long nth) {
    count = 0;
    failAt = nth;
}

void FailAll() {
    count = 0;
    failAll = true;
}

void Disarm() {
    failAt = 0;
    failAll = false;
    count = 0;
}

unsigned long Count() {
    return count;
}

}  // namespace failing_allocator

void* operator new(std::size_t size) {
    if (failing_allocator::NextFails()) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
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

void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
