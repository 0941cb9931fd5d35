#include "msi/PickerChoices.h"

#include <string>

namespace browse::picker {
namespace {

using frontend::DecodedRecord;
using win::installer::ListRow;

// The agent writes the record kinds as these numbers.
constexpr std::int32_t kAppPoolKind = 2;
constexpr std::int32_t kSiteKind = 3;

std::u16string Decimal(std::int32_t number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string FirstBinding(const DecodedRecord& site) {
    if (!site.httpBindings.empty()) return u", http " + site.httpBindings.front();
    if (!site.httpsBindings.empty()) return u", https " + site.httpsBindings.front();
    return {};
}

ListRow SiteRow(const DecodedRecord& site) {
    return {site.name, site.name + u" (id " + Decimal(site.id) + FirstBinding(site) + u")"};
}

ListRow PoolRow(const DecodedRecord& pool) {
    const std::u16string runtime = pool.runtimeVersion.empty() ? u"no managed code" : pool.runtimeVersion;
    return {pool.name, pool.name + u" (" + runtime + u", " + pool.pipelineMode + u", " + pool.poolState + u")"};
}

}  // namespace

std::vector<ListRow> ChoicesOf(const std::vector<DecodedRecord>& records, PickerKind kind) {
    std::vector<ListRow> rows;
    for (const DecodedRecord& record : records) {
        if (kind == PickerKind::Sites && record.kind == kSiteKind) rows.push_back(SiteRow(record));
        if (kind == PickerKind::AppPools && record.kind == kAppPoolKind) rows.push_back(PoolRow(record));
    }
    return rows;
}

}  // namespace browse::picker
