#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>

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

// The document as a whole would be indented: each record sits two levels deep.
void WriteIndented(std::ostream& out, std::string_view text) {
    constexpr std::string_view Indent = "    ";
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        out << Indent << text.substr(start, end - start);
        start = end;
    }
}

class JsonListing final : public ListingWriter {
public:
    explicit JsonListing(std::ostream& out) : out_(out) {}

    void Add(const DecodedRecord& record) override {
        out_ << (records_ == 0 ? "{\n  \"records\": [\n" : ",\n");
        WriteIndented(out_, RecordJson(record).dump(2));
        ++records_;
    }

    void Finish(const ListingEnd& end) override {
        out_ << (records_ == 0 ? "{\n  \"records\": [],\n" : "\n  ],\n");
        out_ << "  \"exitCode\": " << end.exitCode << "\n}\n";
    }

private:
    std::ostream& out_;
    std::size_t records_ = 0;
};

}  // namespace

std::unique_ptr<ListingWriter> JsonWriter(std::ostream& out) {
    return std::make_unique<JsonListing>(out);
}

}  // namespace browse::frontend
