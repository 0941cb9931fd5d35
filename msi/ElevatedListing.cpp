#include "msi/ElevatedListing.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "msi/ListingFrames.h"
#include "msi/StoredListing.h"
#include "msi/TemporaryProgram.h"
#include "platform/Utf.h"

namespace browse::picker {
namespace {

PickerKind Other(PickerKind kind) {
    return kind == PickerKind::Sites ? PickerKind::AppPools : PickerKind::Sites;
}

// Whether the package lists `kind` in this installation (the include's conditions) and nothing of it
// is kept yet.
bool StillToList(win::installer::Session& session, PickerKind kind) {
    if (kind == PickerKind::AppPools && session.GetProperty(u"BROWSEIIS_APPPOOLS").empty()) return false;
    return session.GetProperty(PropertiesOf(kind, session).listing).empty();
}

// The lister in BROWSEAGENT_PATH's folder, or written out from the package's Binary row.
class ListerProgram {
public:
    explicit ListerProgram(win::installer::Session& session) {
        const std::u16string folder = session.GetProperty(u"BROWSEAGENT_PATH");
        if (!folder.empty()) {
            const std::filesystem::path path = std::filesystem::path(folder) / kListerFolderFile;
            if (std::filesystem::exists(path)) path_ = win::Utf16ToUtf8(path.u16string());
            return;
        }
        if (const std::optional<std::string> bytes = session.ReadBinary(kListerBinaryName)) {
            written_.emplace(*bytes, win::Utf16ToUtf8(kListerFolderFile));
            path_ = written_->Path();
        }
    }
    // Empty where the package has none.
    const std::string& Path() const { return path_; }

private:
    std::optional<win::launcher::TemporaryProgram> written_;
    std::string path_;
};

// A pipe of this listing alone: the agent's own name stays free for the runs the lister makes.
std::u16string ListerPipeName() {
    std::random_device random;
    return u"__BrowseIIsLister__." + win::Utf8ToUtf16(std::to_string(random()));
}

std::u16string Names(const std::vector<PickerKind>& kinds, win::installer::Session& session) {
    std::u16string names;
    for (const PickerKind kind : kinds) names += (names.empty() ? u"" : u" and ") + PropertiesOf(kind, session).items;
    return names;
}

}  // namespace

std::optional<AgentStream> ListThroughLister(win::installer::Session& session, PickerKind kind,
                                             const win::launcher::AgentLaunch& launch,
                                             std::chrono::milliseconds timeLimit) {
    if (!StillToList(session, Other(kind))) return std::nullopt;
    const ListerProgram lister(session);
    if (lister.Path().empty()) return std::nullopt;
    const std::vector<PickerKind> kinds{kind, Other(kind)};
    win::launcher::AgentLaunch run = launch;
    run.agentPath = lister.Path();
    run.pipeName = ListerPipeName();
    run.arguments = {win::Utf16ToUtf8(run.pipeName)};
    for (const PickerKind listed : kinds) run.arguments.emplace_back(KindWord(listed));
    run.busyEvent.clear();
    run.elevate = true;
    const std::string bytes = RunToTheEnd(run, timeLimit * static_cast<int>(kinds.size()), "BrowseIisLister");
    std::vector<ListingFrame> frames;
    try {
        frames = ParseFrames(bytes);
    } catch (const std::runtime_error& notFrames) {
        throw ListingError(notFrames.what());
    }
    const PickerProperties names = PropertiesOf(kind, session);
    session.Log(names.listAction + u": " + Names(kinds, session) +
                u" listed by BrowseIisLister, after one consent prompt");
    std::optional<ListingFrame> own;
    for (ListingFrame& frame : frames) {
        if (frame.kind == kind) {
            own = std::move(frame);
            continue;
        }
        const PickerProperties other = PropertiesOf(frame.kind, session);
        if (frame.listed)
            StoreListing(session, other, frame.bytes);
        else
            StoreFailure(session, other, win::Utf8ToUtf16(frame.bytes));
    }
    if (!own) throw ListingError("BrowseIisLister wrote no listing of the " + win::Utf16ToUtf8(names.items));
    if (!own->listed) throw ListingError(own->bytes);
    return AgentStream{std::move(own->bytes), true};
}

}  // namespace browse::picker
