#include <string>

#include "frontend/Formats.h"
#include "frontend/RecordText.h"
#include "frontend/TextTable.h"

namespace browse::frontend {
namespace {

std::vector<std::string> SiteRow(const DecodedRecord& record) {
    const bool site = IsKind(record, RecordKind::Site);
    return {
        KindWord(record),
        site ? std::to_string(record.id) : "",
        DisplayText(record.name),
        site ? SiteStateWord(record.state) : "",
        DisplayText(record.physicalPath),
        BindingLines(record),
        CertificateLines(record),
    };
}

std::vector<std::string> PoolRow(const DecodedRecord& record) {
    return {DisplayText(record.name), DisplayText(record.poolState), RuntimeText(record),
            DisplayText(record.pipelineMode)};
}

}  // namespace

const char* EmptyListingText(bool appPools) {
    return appPools ? "No application pools." : "No web sites.";
}

void WriteTable(std::ostream& out, const std::vector<DecodedRecord>& records, bool appPools) {
    if (records.empty()) {
        out << EmptyListingText(appPools) << '\n';
        return;
    }
    TextTable sites{{"TYPE", "ID", "NAME", "STATE", "PHYSICAL PATH", "BINDINGS", "CERTIFICATES"}, {}};
    TextTable pools{{"NAME", "STATE", "RUNTIME", "PIPELINE"}, {}};
    for (const auto& record : records) {
        if (IsKind(record, RecordKind::AppPool))
            pools.rows.push_back(PoolRow(record));
        else
            sites.rows.push_back(SiteRow(record));
    }
    if (!sites.rows.empty()) WriteTextTable(out, sites);
    if (!sites.rows.empty() && !pools.rows.empty()) out << '\n';
    if (!pools.rows.empty()) WriteTextTable(out, pools);
}

}  // namespace browse::frontend
