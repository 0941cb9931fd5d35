#include "confighost/ConfigFile.h"

#include <cerrno>

namespace confighost {
namespace {

// What the last failed call of the standard library's streams left in errno, or a failure to read.
std::error_code LastStreamError() {
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

}  // namespace

win::HRESULT ConfigFile::Fail(win::HRESULT hr, const std::error_code& reason) {
    failure_ = reason.message();
    return hr;
}

win::HRESULT ConfigFile::Open(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return Fail(win::HRESULT_FILE_NOT_FOUND, std::make_error_code(std::errc::no_such_file_or_directory));
    // A folder on the way that may not be entered: the file cannot be read, for that reason.
    if (error) return Fail(win::E_ACCESSDENIED, error);
    if (status.type() == std::filesystem::file_type::directory)
        return Fail(win::HRESULT_FILE_NOT_FOUND, std::make_error_code(std::errc::is_a_directory));
    if (status.type() != std::filesystem::file_type::regular)
        return Fail(win::HRESULT_FILE_NOT_FOUND, std::make_error_code(std::errc::no_such_file_or_directory));
    errno = 0;
    in_.open(file, std::ios::binary);
    if (!in_) return Fail(win::E_ACCESSDENIED, LastStreamError());
    size_ = std::filesystem::file_size(file, error);
    if (error) return Fail(win::E_ACCESSDENIED, error);
    return win::S_OK;
}

win::HRESULT ConfigFile::Read(char* into, std::size_t capacity, std::size_t& got) {
    errno = 0;
    in_.read(into, static_cast<std::streamsize>(capacity));
    got = static_cast<std::size_t>(in_.gcount());
    // A short read is the end of the file; anything else that stops the stream is a failure to read it.
    if (in_.bad() || (!in_ && !in_.eof())) return Fail(win::E_ACCESSDENIED, LastStreamError());
    return win::S_OK;
}

win::HRESULT ConfigFile::ReadAll(FileBytes& bytes) {
    // A file larger than this process can address could never be held, let alone parsed.
    if (size_ > bytes.max_size()) return Fail(win::E_OUTOFMEMORY, std::make_error_code(std::errc::not_enough_memory));
    bytes.resize(static_cast<std::size_t>(size_));
    std::size_t got = 0;
    if (win::HRESULT read = Read(bytes.data(), bytes.size(), got); win::FAILED(read)) return read;
    // A file that shrank since it was opened cannot be read as it was.
    if (got != bytes.size()) return Fail(win::E_ACCESSDENIED, std::make_error_code(std::errc::io_error));
    return win::S_OK;
}

}  // namespace confighost
