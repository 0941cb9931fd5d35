#include "msi/IisPicker.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/decoder/StreamDecoder.h"
#include "msi/AgentSource.h"
#include "platform/Utf.h"

namespace browse::picker {
namespace {

using win::installer::ListRow;
using win::installer::Session;

const char16_t* ActionName(PickerKind kind) {
    return kind == PickerKind::Sites ? u"ListIisSites" : u"ListIisAppPools";
}

const char16_t* DefaultProperty(PickerKind kind) {
    return kind == PickerKind::Sites ? u"IISSITE" : u"IISAPPPOOL";
}

// The reason a listing gave nothing, for BROWSEIIS_ERROR and the log.
class ListingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::u16string Decimal(std::size_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

// A property holds one line: a reason from elsewhere (a system message) may end in a line break.
std::u16string OneLine(const std::string& text) {
    std::u16string line = win::Utf8ToUtf16(text);
    for (char16_t& unit : line)
        if (unit == u'\r' || unit == u'\n') unit = u' ';
    while (!line.empty() && line.back() == u' ') line.pop_back();
    return line;
}

std::string ExitReason(const win::launcher::AgentOutcome& outcome) {
    if (outcome.killedBySignal) return "BrowseAgent was ended by signal " + std::to_string(*outcome.killedBySignal);
    std::string reason = "BrowseAgent exited with code " + std::to_string(outcome.exitCode);
    if (outcome.exitCode == 1) reason += ": another agent is running, or it could not open the pipe";
    return reason;
}

// The agent writes nothing both where IIS is missing and where it may not open IIS's registry key for
// writing, which takes an elevated installer.
std::string EmptyReason(Session& session, PickerKind kind) {
    std::string reason = kind == PickerKind::Sites ? "no IIS web sites listed: " : "no IIS application pools listed: ";
    if (session.GetProperty(u"MsiRunningElevated").empty())
        return reason + "the installer is not running elevated, and IIS is listed only for an administrator";
    return reason + "IIS is not installed, its configuration cannot be read, or it has none";
}

std::string Duration(std::chrono::milliseconds time) {
    if (time.count() % 1000 != 0) return std::to_string(time.count()) + " ms";
    return std::to_string(time.count() / 1000) + " s";
}

win::launcher::AgentOutcome RunWithin(win::launcher::AgentLaunch& launch, std::chrono::milliseconds timeLimit) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    launch.stopRequested = [deadline] { return std::chrono::steady_clock::now() > deadline; };
    try {
        return win::launcher::RunAgent(launch);
    } catch (const win::launcher::RunStopped&) {
        throw ListingError("BrowseAgent did not finish within " + Duration(timeLimit) + " and was ended");
    }
}

std::vector<ListRow> ListChoices(Session& session, PickerKind kind, win::launcher::AgentLaunch launch,
                                 std::chrono::milliseconds timeLimit) {
    const AgentProgram agent(session);
    launch.agentPath = agent.Path();
    launch.arguments.clear();
    if (kind == PickerKind::AppPools) launch.arguments.push_back("/AppPools");
    const win::launcher::AgentOutcome outcome = RunWithin(launch, timeLimit);
    if (outcome.killedBySignal || outcome.exitCode != 0) throw ListingError(ExitReason(outcome));
    std::vector<ListRow> choices = ChoicesOf(frontend::DecodeStream(outcome.bytes), kind);
    if (choices.empty()) throw ListingError(EmptyReason(session, kind));
    return choices;
}

// A separator between every two names, an empty name included.
std::u16string JoinNames(const std::vector<ListRow>& choices) {
    std::u16string names;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) names += u';';
        names += choices[i].value;
    }
    return names;
}

void HandOver(Session& session, const std::u16string& property, const std::vector<ListRow>& choices,
              const std::u16string& error) {
    session.ReplaceListRows(u"ComboBox", property, choices);
    session.ReplaceListRows(u"ListBox", property, choices);
    session.SetProperty(u"BROWSEIIS_COUNT", Decimal(choices.size()));
    session.SetProperty(u"BROWSEIIS_NAMES", JoinNames(choices));
    session.SetProperty(u"BROWSEIIS_ERROR", error);
    if (!choices.empty() && session.GetProperty(property).empty()) session.SetProperty(property, choices.front().value);
}

}  // namespace

void ListIisItems(Session& session, PickerKind kind, const win::launcher::AgentLaunch& launch,
                  std::chrono::milliseconds timeLimit) {
    const std::u16string action = ActionName(kind);
    std::u16string property = session.GetProperty(u"BROWSEIIS_PROPERTY");
    if (property.empty()) property = DefaultProperty(kind);
    std::vector<ListRow> choices;
    std::u16string error;
    try {
        choices = ListChoices(session, kind, launch, timeLimit);
    } catch (const std::exception& failure) {
        error = OneLine(failure.what());
    }
    HandOver(session, property, choices, error);
    if (!error.empty()) {
        session.Log(action + u": " + error);
        return;
    }
    session.Log(action + u": " + Decimal(choices.size()) + u" for " + property + u": " + JoinNames(choices));
}

}  // namespace browse::picker
