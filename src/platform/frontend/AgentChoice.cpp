#include "platform/frontend/AgentChoice.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "platform/AsciiCase.h"
#include "platform/PathText.h"
#include "platform/Utf.h"

namespace win::launcher {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t PeHeaderOffsetAt = 0x3C;
constexpr std::uint16_t MachineX86 = 0x014C;
constexpr std::uint16_t MachineX64 = 0x8664;
constexpr std::uint16_t MachineArm64 = 0xAA64;

std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

bool ReadAt(std::ifstream& file, std::uint32_t offset, unsigned char* into, std::streamsize size) {
    file.seekg(offset);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(into), size));
}

bool IsTheAgent(const fs::path& program) {
    const std::u16string name = Utf8ToUtf16(Utf8OfPath(program.filename()));
    const std::u16string agent = Utf8ToUtf16(AgentFileName);
    return EqualsIgnoringAsciiCase(std::u16string_view(name), std::u16string_view(agent));
}

}  // namespace

ProgramMachine MachineOfProgram(const fs::path& program) {
    std::ifstream file(program, std::ios::binary);
    std::array<unsigned char, 6> bytes{};
    if (!ReadAt(file, 0, bytes.data(), 2) || bytes[0] != 'M' || bytes[1] != 'Z') return ProgramMachine::Unknown;
    if (!ReadAt(file, PeHeaderOffsetAt, bytes.data(), 4)) return ProgramMachine::Unknown;
    if (!ReadAt(file, LittleEndian(bytes.data(), 4), bytes.data(), 6)) return ProgramMachine::Unknown;
    if (bytes[0] != 'P' || bytes[1] != 'E' || bytes[2] != 0 || bytes[3] != 0) return ProgramMachine::Unknown;
    switch (LittleEndian(bytes.data() + 4, 2)) {
        case MachineX86:
            return ProgramMachine::X86;
        case MachineX64:
            return ProgramMachine::X64;
        case MachineArm64:
            return ProgramMachine::Arm64;
        default:
            return ProgramMachine::Unknown;
    }
}

std::string ChooseAgent(const std::string& agent, bool thirtyTwoBitOn64BitWindows,
                        const std::function<ProgramMachine(const fs::path&)>& machineOf) {
    const fs::path given = PathOfUtf8(agent);
    if (!thirtyTwoBitOn64BitWindows || !IsTheAgent(given) || machineOf(given) != ProgramMachine::X86) return agent;
    const fs::path native = given.parent_path() / NativeAgentFolder / AgentFileName;
    const ProgramMachine nativeMachine = machineOf(native);
    if (nativeMachine == ProgramMachine::X64 || nativeMachine == ProgramMachine::Arm64) return Utf8OfPath(native);
    throw WrongAgentForMachine("a 32-bit agent cannot list IIS on 64-bit Windows: " + agent +
                               " is 32-bit, and there is no 64-bit agent at " + Utf8OfPath(native));
}

}  // namespace win::launcher
