#include "sweep/RunRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "confighost/HostFaults.h"
#include "platform/Utf.h"
#include "platform/posix/Faults.h"
#include "records/StreamFormat.h"

namespace sweep {
namespace {

using Records = std::vector<DecodedRecord>;

bool IsSite(const DecodedRecord& record) {
    return record.kind == browse::Code(browse::RecordKind::Site);
}

bool IsApplication(const DecodedRecord& record) {
    return record.kind == browse::Code(browse::RecordKind::Application) && record.isApplication;
}

std::string Describe(const DecodedRecord& record) {
    return std::to_string(record.kind) + " \"" + win::Utf16ToUtf8(record.name) + "\"";
}

// What a failure of each kind of call leads to.
enum class Effect {
    None,       // only a text nobody reads is touched
    NoSection,  // the section is never opened: no records, no report
    Raised,     // raised to the run's handler
    Answered,   // answered as "nothing there"; the run goes on
    Either,     // raised or answered, depending on the caller (a BSTR for an argument or for a result, ...)
};

Effect EffectOf(const seams::FaultSite& site) {
    namespace platform = win::posix::faults;
    namespace host = confighost::faults;
    const std::pair<const seams::FaultSite*, Effect> effects[] = {
        {&platform::FormatMessage, Effect::None},
        {&platform::LocalAlloc, Effect::None},
        {&platform::CoInitialize, Effect::NoSection},
        {&platform::CoCreateInstance, Effect::NoSection},
        {&host::GetAdminSection, Effect::NoSection},
        {&platform::VariantCopy, Effect::Raised},
        {&platform::VariantChangeType, Effect::Raised},
        {&host::GetElementByName, Effect::Answered},
        {&host::ElementGetName, Effect::Answered},
        {&host::GetCollection, Effect::Answered},
        {&host::GetCount, Effect::Answered},
        {&host::GetItem, Effect::Answered},
        {&host::GetStringValue, Effect::Answered},
    };
    for (const auto& [known, effect] : effects)
        if (known == &site) return effect;
    return Effect::Either;
}

// A site's bindings, certificates and root folder, and an application's root folder, are filled after
// the record is listed; every other field is set before.
DecodedRecord ListedPart(DecodedRecord record) {
    if (!IsSite(record) && !IsApplication(record)) return record;
    record.physicalPath.clear();
    if (!IsSite(record)) return record;
    record.httpBindings.clear();
    record.httpsBindings.clear();
    record.certificates.clear();
    return record;
}

// The records among the first `listed` that the run was still filling when the call came: the last site
// and the last application after it. Every record before them was complete.
std::vector<bool> StillFilled(const Records& records, std::size_t listed) {
    std::vector<bool> open(listed, false);
    std::size_t lastSite = listed;
    for (std::size_t i = 0; i < listed; ++i)
        if (IsSite(records[i])) lastSite = i;
    if (lastSite == listed) return open;
    open[lastSite] = true;
    for (std::size_t i = listed; i > lastSite + 1; --i) {
        if (!IsApplication(records[i - 1])) continue;
        open[i - 1] = true;
        break;
    }
    return open;
}

bool IsPrefix(const std::vector<std::u16string>& part, const std::vector<std::u16string>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// A record as far as it was filled: late fields either as the full run has them or not filled yet. A
// site's bindings are walked before its applications, so once one of those is listed they are complete.
bool PartlyFilled(const DecodedRecord& got, const DecodedRecord& full, bool bindingsWalked) {
    if (ListedPart(got) != ListedPart(full)) return false;
    if (!got.physicalPath.empty() && got.physicalPath != full.physicalPath) return false;
    if (bindingsWalked)
        return got.httpBindings == full.httpBindings && got.httpsBindings == full.httpsBindings &&
               got.certificates == full.certificates;
    return IsPrefix(got.httpBindings, full.httpBindings) && IsPrefix(got.httpsBindings, full.httpsBindings) &&
           IsPrefix(got.certificates, full.certificates);
}

// The run ended in a handler: exactly the records listed before the failure, as far as they were filled.
void ExpectCutShort(const Records& full, std::size_t listed, const Records& got) {
    ASSERT_EQ(got.size(), listed) << "records listed before the failure, and none after";
    const std::vector<bool> open = StillFilled(full, listed);
    for (std::size_t i = 0; i < listed; ++i) {
        if (!open[i]) {
            EXPECT_EQ(got[i], full[i]) << "record " << i << " " << Describe(full[i]) << " was complete";
            continue;
        }
        const bool bindingsWalked = IsSite(full[i]) && i + 1 < got.size();
        EXPECT_TRUE(PartlyFilled(got[i], full[i], bindingsWalked))
            << "record " << i << " " << Describe(full[i]) << " is filled beyond what the rules allow";
    }
}

// Records of one site with its applications and directories, or of one pool.
std::vector<Records> Groups(const Records& records) {
    std::vector<Records> groups;
    for (const DecodedRecord& record : records) {
        if (groups.empty() || record.kind != browse::Code(browse::RecordKind::Application)) groups.emplace_back();
        groups.back().push_back(record);
    }
    return groups;
}

// The run went on: what was listed before stays, and at most the one element being collected (a site
// with all it holds, or a pool) comes out differently or not at all.
void ExpectWentOn(const Records& full, std::size_t listed, const Records& got) {
    ASSERT_GE(got.size(), listed) << "records listed before the failure stay";
    const std::vector<bool> open = StillFilled(full, listed);
    for (std::size_t i = 0; i < listed; ++i) {
        if (open[i])
            EXPECT_EQ(ListedPart(got[i]), ListedPart(full[i])) << "record " << i << " " << Describe(full[i]);
        else
            EXPECT_EQ(got[i], full[i]) << "record " << i << " " << Describe(full[i]) << " was complete";
    }
    const std::vector<Records> fullGroups = Groups(full);
    const std::vector<Records> gotGroups = Groups(got);
    std::size_t same = 0;
    while (same < fullGroups.size() && same < gotGroups.size() && fullGroups[same] == gotGroups[same]) ++same;
    std::size_t sameAtEnd = 0;
    while (sameAtEnd + same < fullGroups.size() && sameAtEnd + same < gotGroups.size() &&
           fullGroups[fullGroups.size() - 1 - sameAtEnd] == gotGroups[gotGroups.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    EXPECT_LE(fullGroups.size() - same - sameAtEnd, 1u) << "more than one element came out differently";
    EXPECT_LE(gotGroups.size() - same - sameAtEnd, 1u) << "more than one element came out differently";
}

// The property the run was reading when the call failed, from the trail's "[INFO] Trying to get 'P'
// property of ..." entry; empty when the last entry is another one.
std::u16string PropertyBeingRead(const std::u16string& trailEntry) {
    constexpr std::u16string_view Head = u"[INFO] Trying to get '";
    if (trailEntry.rfind(Head, 0) != 0) return {};
    const std::size_t end = trailEntry.find(u'\'', Head.size());
    return end == std::u16string::npos ? std::u16string() : trailEntry.substr(Head.size(), end - Head.size());
}

std::u16string* PoolField(DecodedRecord& record, const std::u16string& property) {
    if (property == u"name") return &record.name;
    if (property == u"managedRuntimeVersion") return &record.runtimeVersion;
    if (property == u"managedPipelineMode") return &record.pipelineMode;
    if (property == u"state") return &record.poolState;
    return nullptr;
}

Records WithPoolField(Records records, std::size_t pool, const std::u16string& property, std::u16string_view text) {
    std::u16string* field = pool < records.size() ? PoolField(records[pool], property) : nullptr;
    if (field != nullptr) *field = text;
    return records;
}

// The pools a run that went on gives, pool `pool` being collected when the call failed: a pool that
// cannot be fetched is passed over; a property that is not there leaves the name empty and keeps "???"
// in the other fields; a value or string form that cannot be read is empty text; a name of the element
// that cannot be read only shows in the trail. A BSTR the host cannot make for its answer is a failed
// read of that answer: of the element's name (no change) or of the value (empty text).
std::vector<Records> PoolsThatWentOn(const Records& full, std::size_t pool, const seams::FaultSite& site,
                                     const std::u16string& property) {
    namespace host = confighost::faults;
    if (&site == &host::GetItem) {
        Records without = full;
        if (pool < without.size()) without.erase(without.begin() + static_cast<std::ptrdiff_t>(pool));
        return {without};
    }
    if (&site == &host::GetPropertyByName)
        return {WithPoolField(full, pool, property, property == u"name" ? u"" : u"???")};
    if (&site == &host::GetValue || &site == &host::GetStringValue) return {WithPoolField(full, pool, property, u"")};
    if (&site == &win::posix::faults::BstrAlloc) return {full, WithPoolField(full, pool, property, u"")};
    return {full};
}

void ExpectPoolsThatWentOn(const Records& full, std::size_t pool, const seams::FaultSite& site,
                           const std::u16string& trailEntry, const Records& got) {
    const std::vector<Records> allowed = PoolsThatWentOn(full, pool, site, PropertyBeingRead(trailEntry));
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), got), allowed.end())
        << "pool " << pool << " does not come out as the rules give for a failed read of '"
        << win::Utf16ToUtf8(PropertyBeingRead(trailEntry)) << "'";
}

void ExpectEffect(Effect effect, const EntryOutcome& faulted) {
    switch (effect) {
        case Effect::NoSection:
            EXPECT_EQ(faulted.browseResult, -1);
            EXPECT_TRUE(faulted.records->empty());
            break;
        case Effect::Raised:
            EXPECT_EQ(faulted.browseResult, -1);
            EXPECT_EQ(faulted.installerCalls, 1u);
            break;
        case Effect::None:
        case Effect::Answered:
            EXPECT_EQ(faulted.browseResult, 0);
            EXPECT_EQ(faulted.installerCalls, 0u);
            break;
        case Effect::Either:
            break;
    }
}

}  // namespace

void ExpectWhatTheRulesGive(const EntryOutcome& reference, Mode mode, unsigned long long k,
                            const EntryOutcome& faulted) {
    ASSERT_LE(k, faulted.calls.size()) << "the run no longer makes the call";
    for (unsigned long long i = 0; i < k; ++i)
        ASSERT_EQ(faulted.calls[i].site, reference.calls[i].site) << "the run took another way before the call";
    const TracedCall& call = reference.calls[k - 1];
    const Effect effect = EffectOf(*call.site);
    SCOPED_TRACE(std::string("the failing call is ") + call.site->Name() + ", made when " +
                 std::to_string(call.recordsBefore) + " records were listed");

    EXPECT_EQ(faulted.exitCode, 0);
    EXPECT_EQ(faulted.liveObjects, 0) << "a configuration object was not released";
    ASSERT_TRUE(faulted.records.has_value()) << "the stream does not decode: " << faulted.decodeError;
    ASSERT_TRUE(faulted.browseResult.has_value());

    // The installer hears of exactly the COM failures that reached a handler, each with its run's line.
    const bool handled = faulted.browseResult == -1 && effect != Effect::NoSection;
    EXPECT_EQ(faulted.installerCalls, handled ? 1u : 0u);
    EXPECT_EQ(faulted.reportLines, handled ? std::vector<int>{mode == Mode::Sites ? 318 : 333} : std::vector<int>{});
    ExpectEffect(effect, faulted);

    const Records& full = *reference.records;
    const Records& got = *faulted.records;
    if (effect == Effect::None) {
        EXPECT_EQ(got, full);
        return;
    }
    const bool sectionWalkLost = call.recordsBefore == 0 && (call.site == &confighost::faults::GetCollection ||
                                                             call.site == &confighost::faults::GetCount);
    if (faulted.browseResult == -1 || sectionWalkLost) {
        ExpectCutShort(full, call.recordsBefore, got);
        return;
    }
    ExpectWentOn(full, call.recordsBefore, got);
    if (mode == Mode::AppPools)
        ExpectPoolsThatWentOn(full, call.recordsBefore, *call.site, faulted.trailAtFailure, got);
}

}  // namespace sweep
