#include "msi/AgentListing.h"

#include "msi/AgentSource.h"
#include "msi/ElevatedListing.h"
#include "msi/StoredListing.h"
#include "platform/Utf.h"
#include "platform/frontend/Elevation.h"

namespace browse::picker {
namespace {

constexpr char16_t SilentUiLevel[] = u"2";  // INSTALLUILEVEL_NONE

// Whether the agent is to be started through the consent prompt; raises ListingError where it would
// have to be and cannot.
bool ThroughConsentPrompt(win::installer::Session& session) {
    if (win::launcher::ProcessIsElevated()) return false;
    const std::u16string wanted = session.GetProperty(kElevateProperty);
    if (wanted == u"no") return false;
    if (!wanted.empty() && wanted != u"prompt")
        throw ListingError("BROWSEIIS_ELEVATE is \"" + win::Utf16ToUtf8(wanted) + "\": it takes prompt or no");
    if (session.GetProperty(u"UILevel") == SilentUiLevel)
        throw ListingError(
            "the installation is not elevated, and a silent installation shows no consent prompt: IIS can be "
            "listed only by an administrator (run msiexec from an elevated command prompt)");
    return true;
}

// A declined prompt answers for the other kind too, where nothing of it is kept yet: its listing says
// so instead of asking again.
void KeepDeclinedForTheOtherKind(win::installer::Session& session, PickerKind kind, const std::string& reason) {
    const PickerProperties other =
        PropertiesOf(kind == PickerKind::Sites ? PickerKind::AppPools : PickerKind::Sites, session);
    if (!session.GetProperty(other.listing).empty()) return;
    StoreFailure(session, other, win::Utf8ToUtf16(reason));
}

}  // namespace

AgentStream RunAgentForList(win::installer::Session& session, PickerKind kind, win::launcher::AgentLaunch launch,
                            std::chrono::milliseconds timeLimit) {
    launch.elevate = ThroughConsentPrompt(session);
    const AgentProgram agent(session);
    launch.agentPath = agent.Path();
    launch.arguments.clear();
    if (kind == PickerKind::AppPools) launch.arguments.push_back("/AppPools");
    const bool elevatedApart = launch.elevate;
    return AgentStream{RunToTheEnd(std::move(launch), timeLimit), elevatedApart};
}

AgentStream ListingStream(win::installer::Session& session, const PickerProperties& names, PickerKind kind,
                          const win::launcher::AgentLaunch& launch, std::chrono::milliseconds timeLimit) {
    if (!win::launcher::ProcessIsElevated()) {
        if (std::optional<std::string> kept = StoredStream(session, names)) {
            session.Log(names.listAction + u": not elevated: the " + names.items + u" of the listing made earlier (" +
                        names.listing + u")");
            return AgentStream{std::move(*kept), session.GetProperty(kElevateProperty) != u"no"};
        }
        if (std::optional<std::u16string> failed = StoredFailure(session, names)) {
            session.Log(names.listAction + u": not elevated: the listing made earlier failed (" + names.listing + u")");
            throw ListingError(win::Utf16ToUtf8(*failed));
        }
    }
    try {
        if (ThroughConsentPrompt(session))
            if (std::optional<AgentStream> listed = ListThroughLister(session, kind, launch, timeLimit))
                return std::move(*listed);
        return RunAgentForList(session, kind, launch, timeLimit);
    } catch (const win::launcher::ElevationDeclined& declined) {
        KeepDeclinedForTheOtherKind(session, kind, declined.what());
        throw;
    }
}

}  // namespace browse::picker
