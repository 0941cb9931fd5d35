#include "confighost/ConfigFile.h"

#include <system_error>

namespace confighost {

win::HRESULT ConfigFile::Open(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return win::HRESULT_FILE_NOT_FOUND;
    in_.open(file, std::ios::binary);
    if (!in_) return win::E_ACCESSDENIED;
    size_ = std::filesystem::file_size(file, error);
    if (error) return win::E_ACCESSDENIED;
    return win::S_OK;
}

win::HRESULT ConfigFile::Read(char* into, std::size_t capacity, std::size_t& got) {
    in_.read(into, static_cast<std::streamsize>(capacity));
    got = static_cast<std::size_t>(in_.gcount());
    // A short read is the end of the file; anything else that stops the stream is a failure to read it.
    if (in_.bad() || (!in_ && !in_.eof())) return win::E_ACCESSDENIED;
    return win::S_OK;
}

win::HRESULT ConfigFile::ReadAll(FileBytes& bytes) {
    // A file larger than this process can address could never be held, let alone parsed.
    if (size_ > bytes.max_size()) return win::E_OUTOFMEMORY;
    bytes.resize(static_cast<std::size_t>(size_));
    std::size_t got = 0;
    if (win::HRESULT read = Read(bytes.data(), bytes.size(), got); win::FAILED(read)) return read;
    // A file that shrank since it was opened cannot be read as it was.
    return got == bytes.size() ? win::S_OK : win::E_ACCESSDENIED;
}

}  // namespace confighost
