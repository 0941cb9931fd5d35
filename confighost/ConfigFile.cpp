#include "confighost/ConfigFile.h"

#include <fstream>
#include <system_error>

namespace confighost {

win::HRESULT ReadConfigFile(const std::filesystem::path& file, FileBytes& bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return win::HRESULT_FILE_NOT_FOUND;
    std::ifstream in(file, std::ios::binary);
    if (!in) return win::E_ACCESSDENIED;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return win::E_ACCESSDENIED;
    // A file larger than this process can address could never be held, let alone parsed.
    if (size > bytes.max_size()) return win::E_OUTOFMEMORY;
    bytes.resize(static_cast<std::size_t>(size));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return win::E_ACCESSDENIED;
    return win::S_OK;
}

}  // namespace confighost
