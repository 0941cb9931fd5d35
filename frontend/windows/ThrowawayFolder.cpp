#include "frontend/ThrowawayFolder.h"

#include <stdexcept>

namespace win::launcher {

// Throwaway folders hold simulated machines, which only the Linux build lists.
ThrowawayFolder::ThrowawayFolder(const std::string&) {
    throw std::runtime_error("throwaway machines belong to the Linux build");
}

ThrowawayFolder::~ThrowawayFolder() = default;

void WritePrivateFile(const std::filesystem::path&, std::string_view) {
    throw std::runtime_error("throwaway machines belong to the Linux build");
}

void CopyToPrivateFile(const std::filesystem::path&, const std::filesystem::path&) {
    throw std::runtime_error("throwaway machines belong to the Linux build");
}

std::size_t RemoveAbandonedFolders(const std::string&) {
    return 0;
}

}  // namespace win::launcher
