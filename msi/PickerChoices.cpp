#include "msi/PickerChoices.h"

#include <string>

#include "records/StreamFormat.h"

namespace browse::picker {
namespace {

using frontend::DecodedRecord;
using win::installer::ListRow;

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

std::vector<DecodedRecord> ItemsOf(const std::vector<DecodedRecord>& records, PickerKind kind) {
    const std::int32_t wanted = Code(kind == PickerKind::Sites ? RecordKind::Site : RecordKind::AppPool);
    std::vector<DecodedRecord> items;
    for (const DecodedRecord& record : records)
        if (record.kind == wanted) items.push_back(record);
    return items;
}

ListRow RowOf(const DecodedRecord& item, PickerKind kind) {
    return kind == PickerKind::Sites ? SiteRow(item) : PoolRow(item);
}

}  // namespace browse::picker
