// BrowseIisLister: the picker starts it through one consent prompt, in an installer session that is not
// elevated, to list sites and pools alike. It runs the agent it carries once for each list named on its
// command line, as the picker would (BrowseIisLister PIPE sites pools), and writes each stream, or why
// there is none, as a frame (ListingFrames.h) to the pipe \\.\pipe\PIPE, which the picker serves. It
// starts nothing else, whatever it is given.
// Exit codes: 0 the frames were written; 1 the pipe cannot be opened or written to; 2 a command line
// that is not PIPE and one or more lists.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "msi/AgentRun.h"
#include "msi/CarriedAgent.h"
#include "msi/ListingFrames.h"
#include "platform/Holders.h"
#include "platform/Kernel32.h"
#include "platform/Utf.h"

namespace {

using browse::picker::ListingFrame;
using browse::picker::PickerKind;

constexpr int Written = 0;
constexpr int PipeFailed = 1;
constexpr int Usage = 2;

// As the agent opens its pipe: the picker may learn who the lister is, and may not act as it.
win::UniqueFileHandle OpenPipe(std::string_view name) {
    const std::u16string path = u"\\\\.\\pipe\\" + win::Utf8ToUtf16(name);
    return win::UniqueFileHandle(win::CreateFileW(
        path.c_str(), win::GENERIC_WRITE, 0, nullptr, win::OPEN_EXISTING,
        win::FILE_ATTRIBUTE_NORMAL | win::SECURITY_SQOS_PRESENT | win::SECURITY_IDENTIFICATION, nullptr));
}

bool WriteAll(win::HANDLE pipe, std::string_view bytes) {
    while (!bytes.empty()) {
        win::DWORD written = 0;
        const auto chunk = static_cast<win::DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!win::WriteFile(pipe, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// One list, as the picker runs the agent for it. The simulated machine's folder comes with the
// environment (it names none on Windows).
ListingFrame List(const std::string& agent, PickerKind kind) {
    win::launcher::AgentLaunch launch;
    launch.agentPath = agent;
    if (kind == PickerKind::AppPools) launch.arguments.push_back("/AppPools");
    if (const char* machine = std::getenv("BROWSEAGENT_MACHINE")) launch.machineDir = machine;
    try {
        return ListingFrame{kind, true, browse::picker::RunToTheEnd(launch, browse::picker::kListingTimeLimit)};
    } catch (const std::exception& failure) {
        return ListingFrame{kind, false, failure.what()};
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage;
    std::vector<PickerKind> kinds;
    try {
        for (int i = 2; i < argc; ++i) kinds.push_back(browse::picker::KindOfWord(argv[i]));
    } catch (const std::invalid_argument&) {
        return Usage;
    }
    const win::UniqueFileHandle pipe = OpenPipe(argv[1]);
    if (!pipe) return PipeFailed;
    std::vector<ListingFrame> frames;
    try {
        const browse::picker::CarriedAgent agent(argv[0]);
        for (const PickerKind kind : kinds) frames.push_back(List(agent.Path(), kind));
    } catch (const std::exception& failure) {
        frames.clear();
        for (const PickerKind kind : kinds) frames.push_back(ListingFrame{kind, false, failure.what()});
    }
    for (const ListingFrame& frame : frames)
        if (!WriteAll(pipe.Get(), browse::picker::FrameText(frame))) return PipeFailed;
    return Written;
}
