#include <nlohmann/json.hpp>

#include "frontend/Formats.h"
#include "platform/Utf.h"

namespace browse::frontend {
namespace {

using Json = nlohmann::ordered_json;

// Lone surrogates become U+FFFD on the way, so the JSON text is always valid UTF-8.
std::string Utf8(const std::u16string& text) {
    return win::Utf16ToUtf8(text);
}

Json List(const std::vector<std::u16string>& list) {
    Json out = Json::array();
    for (const auto& element : list) out.push_back(Utf8(element));
    return out;
}

Json RecordJson(const DecodedRecord& record) {
    return Json{
        {"kind", record.kind},
        {"id", record.id},
        {"metabasePath", Utf8(record.metabasePath)},
        {"name", Utf8(record.name)},
        {"physicalPath", Utf8(record.physicalPath)},
        {"httpBindings", List(record.httpBindings)},
        {"httpsBindings", List(record.httpsBindings)},
        {"certificates", List(record.certificates)},
        {"state", record.state},
        {"isApplication", record.isApplication},
        {"poolState", Utf8(record.poolState)},
        {"runtimeVersion", Utf8(record.runtimeVersion)},
        {"pipelineMode", Utf8(record.pipelineMode)},
    };
}

}  // namespace

void WriteJson(std::ostream& out, const std::vector<DecodedRecord>& records, int exitCode) {
    Json listing{{"exitCode", exitCode}, {"records", Json::array()}};
    for (const auto& record : records) listing["records"].push_back(RecordJson(record));
    out << listing.dump(2) << '\n';
}

}  // namespace browse::frontend
