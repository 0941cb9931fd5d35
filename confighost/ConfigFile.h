// The configuration file, opened and read in pieces, answering as the configuration system does when it
// cannot: a path that names no file (a directory included) is 0x80070002, a file that cannot be opened
// or read 0x80070005.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <system_error>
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

class ConfigFile {
public:
    win::HRESULT Open(const std::filesystem::path& file);

    // The size the file had when it was opened.
    std::uintmax_t Size() const { return size_; }

    // Reads the next bytes into `into`, at most `capacity`; `got` is 0 at the end of the file.
    win::HRESULT Read(char* into, std::size_t capacity, std::size_t& got);

    // The whole file, as large as it was when it was opened.
    win::HRESULT ReadAll(FileBytes& bytes);

    // The system's reason for the last failure, as it words it ("Permission denied"); empty before one.
    const std::string& FailureReason() const { return failure_; }

private:
    win::HRESULT Fail(win::HRESULT hr, const std::error_code& reason);

    std::ifstream in_;
    std::string failure_;
    std::uintmax_t size_ = 0;
};

}  // namespace confighost
