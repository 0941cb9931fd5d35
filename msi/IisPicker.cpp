#include "msi/IisPicker.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "frontend/decoder/StreamDecoder.h"
#include "frontend/diagnosis/EmptyListing.h"
#include "msi/AgentListing.h"
#include "msi/ChosenItem.h"
#include "msi/FormattedText.h"
#include "msi/NamedItem.h"
#include "msi/PickerChoices.h"
#include "msi/PickerRows.h"
#include "msi/PoolFilter.h"
#include "msi/StoredListing.h"
#include "platform/Utf.h"

namespace browse::picker {
namespace {

using frontend::DecodedRecord;
using win::installer::ListRow;
using win::installer::Session;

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

std::u16string Joined(const std::vector<std::u16string>& parts, std::u16string_view separator) {
    std::u16string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) joined += (i > 0 ? std::u16string(separator) : u"") + parts[i];
    return joined;
}

// The agent says nothing of why it listed nothing: the diagnosis every FrontEnd shares looks where it
// looked ("no IIS 5 or later in the registry: ...", "... is not well-formed XML (line 12)", not elevated).
// Where the agent ran elevated and this process does not, the diagnosis retraces only what this process
// may read, and blames neither elevation nor what it cannot read.
std::u16string EmptyReason(Session& session, const PickerProperties& names, PickerKind kind,
                           const win::launcher::AgentLaunch& launch, bool elevatedApart) {
    const std::u16string reason = u"no IIS " + names.items + u" listed: ";
    const auto listingKind =
        kind == PickerKind::Sites ? diagnosis::ListingKind::Sites : diagnosis::ListingKind::AppPools;
    const auto rights = elevatedApart ? diagnosis::AgentRights::ElevatedApart : diagnosis::AgentRights::AsThisProcess;
    if (const auto cause = diagnosis::WhyEmpty(launch.machineDir, listingKind, {}, rights))
        return reason + OneLine(*cause);
    if (elevatedApart)
        return reason +
               u"BrowseAgent ran as an administrator and listed none: IIS has none, or its configuration "
               u"cannot be read or is not well-formed (the installer is not elevated and cannot read it "
               u"to say which)";
    if (session.GetProperty(u"MsiRunningElevated").empty())
        return reason + u"the installer is not running elevated, and IIS is listed only for an administrator";
    return reason + u"IIS is not installed, its configuration cannot be read, or it has none";
}

PoolFilter FilterOf(Session& session, PickerKind kind) {
    return kind == PickerKind::AppPools ? PoolFilterOf(session) : PoolFilter{};
}

std::vector<DecodedRecord> Filtered(std::vector<DecodedRecord> items, const PoolFilter& filter) {
    std::erase_if(items, [&filter](const DecodedRecord& item) { return !filter.Accepts(item); });
    return items;
}

// The items that can be chosen: one without a name cannot be a row (the tables' Value column takes no
// empty text) and could not be told from "nothing chosen"; it is left out with a note, and not counted.
std::vector<DecodedRecord> Named(const std::vector<DecodedRecord>& items, PickerKind kind,
                                 std::vector<std::u16string>& notes) {
    std::vector<DecodedRecord> named;
    for (const DecodedRecord& item : items) {
        if (!item.name.empty()) {
            named.push_back(item);
            continue;
        }
        notes.push_back(kind == PickerKind::Sites
                            ? u"the web site with id " + Decimal(item.id) + u" has no name and is not offered"
                            : u"an application pool without a name is not offered");
    }
    return named;
}

std::vector<ListRow> RowsOf(const std::vector<DecodedRecord>& items, PickerKind kind) {
    std::vector<ListRow> rows;
    for (const DecodedRecord& item : items) rows.push_back(RowOf(item, kind));
    return rows;
}

std::u16string JoinNames(const std::vector<DecodedRecord>& items) {
    std::u16string names;
    for (std::size_t i = 0; i < items.size(); ++i) names += (i > 0 ? u";" : u"") + items[i].name;
    return names;
}

// The names for a message or the log: a hosting server's thousands would bury the line (and fill a
// message box), so the first few stand for them, with how many more there are.
std::u16string NamesInBrief(const std::vector<DecodedRecord>& items) {
    constexpr std::size_t kShown = 10;
    if (items.size() <= kShown) return JoinNames(items);
    const std::vector<DecodedRecord> shown(items.begin(), items.begin() + kShown);
    return JoinNames(shown) + u" and " + Decimal(items.size() - kShown) + u" more";
}

// None of the items listed passes the pool filter: the listing itself is kept, for a filter set otherwise.
class FilteredOut : public ListingError {
public:
    using ListingError::ListingError;
};

// The items of this kind that pass the filter, from the agent's stream, kept for the details. Where the
// agent listed none at all, the real cause comes first; the filter is blamed only for what it left out.
std::vector<DecodedRecord> ListItems(Session& session, const PickerProperties& names, PickerKind kind,
                                     const PoolFilter& filter, const win::launcher::AgentLaunch& launch,
                                     std::chrono::milliseconds timeLimit) {
    const AgentStream stream = ListingStream(session, names, kind, launch, timeLimit);
    const std::vector<DecodedRecord> listed = ItemsOf(frontend::DecodeStream(stream.bytes), kind);
    if (listed.empty())
        throw ListingError(win::Utf16ToUtf8(EmptyReason(session, names, kind, launch, stream.elevatedApart)));
    StoreListing(session, names, stream.bytes);
    std::vector<DecodedRecord> items = Filtered(listed, filter);
    if (items.empty())
        throw FilteredOut(win::Utf16ToUtf8(u"no IIS " + names.items + u" listed: none has " + filter.Describe()));
    return items;
}

void HandOver(Session& session, const PickerProperties& names, PickerKind kind, const std::vector<DecodedRecord>& items,
              std::vector<std::u16string> problems) {
    const std::vector<DecodedRecord> named = Named(items, kind, problems);
    const std::vector<ListRow> rows = RowsOf(named, kind);
    try {
        for (std::u16string& note : PlaceRows(session, names, rows)) problems.push_back(std::move(note));
    } catch (const std::exception& failure) {
        problems.push_back(u"the list rows could not be written: " + OneLine(failure.what()));
    }
    const std::u16string error = Joined(problems, u"; ");
    session.SetProperty(names.count, Decimal(named.size()));
    session.SetProperty(names.names, JoinNames(named));
    session.SetProperty(names.error, error);
    const bool chooseFirst = session.GetProperty(names.noDefault).empty();
    if (!rows.empty() && chooseFirst && session.GetProperty(names.list).empty())
        session.SetProperty(names.list, rows.front().value);
    SetChosenDetails(session, names, kind, named);
    if (named.empty()) {
        session.Log(names.listAction + u": " + error);
        return;
    }
    std::u16string line =
        names.listAction + u": " + Decimal(named.size()) + u" for " + names.list + u": " + NamesInBrief(named);
    if (!error.empty()) line += u" (" + error + u")";
    session.Log(line);
}

// The named items of the last listing that pass the filter now; nullopt when no listing was kept.
std::optional<std::vector<DecodedRecord>> ListedItems(Session& session, const PickerProperties& names,
                                                      PickerKind kind) {
    auto listing = StoredListing(session, names);
    if (!listing) return std::nullopt;
    try {
        std::vector<DecodedRecord> items = Filtered(ItemsOf(*listing, kind), FilterOf(session, kind));
        std::erase_if(items, [](const DecodedRecord& item) { return item.name.empty(); });
        return items;
    } catch (const FilterError&) {
        return std::nullopt;
    }
}

// Whether `chosen` is one of the values the author lets through (BROWSEIIS_SITE_ACCEPT: the values of
// the package's own rows, joined by ";"), as the row holds it or as it formats.
bool Accepted(Session& session, const PickerProperties& names, std::u16string_view chosen) {
    if (chosen.empty()) return false;
    const std::u16string plain = UnescapeFormatted(chosen);
    const std::u16string accept = session.GetProperty(names.accept);
    std::size_t start = 0;
    while (start <= accept.size()) {
        const std::size_t end = std::min(accept.find(u';', start), accept.size());
        const std::u16string_view value = std::u16string_view(accept).substr(start, end - start);
        if (!value.empty() && (value == chosen || value == plain)) return true;
        start = end + 1;
    }
    return false;
}

// Why nothing can be chosen, said once: the error property already starts "no IIS web sites listed" when
// the listing found none, and says what failed otherwise.
std::u16string NothingListed(Session& session, const PickerProperties& names) {
    const std::u16string none = u"no IIS " + names.items + u" listed";
    const std::u16string error = session.GetProperty(names.error);
    if (error.starts_with(none)) return error;
    return error.empty() ? none : none + u": " + error;
}

std::u16string CheckProblem(Session& session, const PickerProperties& names, PickerKind kind,
                            const std::u16string& chosen) {
    if (session.GetProperty(names.count).empty())
        return names.listAction + u" has not run before " + names.checkAction + u": no IIS " + names.item +
               u" can be checked";
    const auto items = ListedItems(session, names, kind);
    if (!items || items->empty()) return NothingListed(session, names);
    if (chosen.empty())
        return names.list + u" is empty: choose one of the IIS " + names.items + u" listed (" + NamesInBrief(*items) +
               u")";
    if (NamedItem(*items, chosen) != nullptr) return {};
    return names.list + u" is \"" + chosen + u"\", which is not one of the IIS " + names.items + u" listed (" +
           NamesInBrief(*items) + u")";
}

}  // namespace

void ListIisItems(Session& session, PickerKind kind, const win::launcher::AgentLaunch& launch,
                  std::chrono::milliseconds timeLimit) {
    const PickerProperties names = PropertiesOf(kind, session);
    std::vector<DecodedRecord> items;
    std::vector<std::u16string> problems;
    try {
        items = ListItems(session, names, kind, FilterOf(session, kind), launch, timeLimit);
    } catch (const FilteredOut& failure) {
        problems.push_back(OneLine(failure.what()));
    } catch (const FilterError& failure) {
        // A filter spelled wrong is the package's, not the listing's: nothing is kept.
        problems.push_back(OneLine(failure.what()));
    } catch (const std::exception& failure) {
        problems.push_back(OneLine(failure.what()));
        StoreFailure(session, names, problems.back());
    }
    HandOver(session, names, kind, items, std::move(problems));
}

void ReadIisItem(Session& session, PickerKind kind) {
    const PickerProperties names = PropertiesOf(kind, session);
    const std::u16string given = session.GetProperty(names.list);
    const std::vector<DecodedRecord> items = ListedItems(session, names, kind).value_or(std::vector<DecodedRecord>());
    const DecodedRecord* found = SetChosenDetails(session, names, kind, items);
    std::u16string line = names.readAction + u": " + names.list + u" is \"" + session.GetProperty(names.list) + u"\"";
    if (found != nullptr && found->name != given) line += u" (given as \"" + given + u"\")";
    if (found == nullptr)
        line += Accepted(session, names, given) ? u", which " + names.accept + u" lets through"
                                                : u", which names no listed " + names.item;
    session.Log(line);
}

bool CheckIisItem(Session& session, PickerKind kind) {
    const PickerProperties names = PropertiesOf(kind, session);
    const std::u16string chosen = session.GetProperty(names.list);
    if (Accepted(session, names, chosen)) {
        session.Log(names.checkAction + u": " + names.list + u" is \"" + chosen + u"\", which " + names.accept +
                    u" lets through");
        return true;
    }
    const std::u16string problem = CheckProblem(session, names, kind, chosen);
    if (problem.empty()) return true;
    session.ShowError(names.checkAction + u": " + problem);
    return false;
}

}  // namespace browse::picker
