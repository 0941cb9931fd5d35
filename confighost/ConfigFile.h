// Reads the configuration file into memory, answering as the configuration system does when it
// cannot: a path that names no file (a directory included) is 0x80070002, a file that cannot be
// opened for reading 0x80070005.
#pragma once

#include <filesystem>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/WinTypes.h"

namespace confighost {

// Leaves the elements it makes as they come: the file is read over them at once, and a hosting server's
// file is a hundred megabytes that need not be zeroed first.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    template <typename U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using FileBytes = std::vector<char, UninitializedAllocator<char>>;

win::HRESULT ReadConfigFile(const std::filesystem::path& file, FileBytes& bytes);

}  // namespace confighost
