#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/Formats.h"
#include "frontend/RecordText.h"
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

// Which of the thirteen fields a kind of record fills. The others keep their defaults (-1, "???", an empty
// text or list, false), which say nothing about the item: JSON shows them as null.
struct Filled {
    bool id = true;
    bool metabasePath = true;
    bool physicalPath = true;
    bool lists = true;
    bool state = true;
    bool isApplication = true;
    bool pool = true;
};

Filled FilledBy(const DecodedRecord& record) {
    if (IsKind(record, RecordKind::Site)) return {.pool = false};
    if (IsKind(record, RecordKind::Application)) return {.id = false, .lists = false, .state = false, .pool = false};
    if (IsKind(record, RecordKind::AppPool))
        return {.id = false,
                .metabasePath = false,
                .physicalPath = false,
                .lists = false,
                .state = false,
                .isApplication = false};
    // A code the agent does not send: nothing is known of its fields, so all are shown as they came.
    return {};
}

template <typename Value>
Json OrNull(bool filled, const Value& value) {
    return filled ? Json(value) : Json(nullptr);
}

Json OrNull(bool filled, const std::u16string& text) {
    return filled ? Json(Utf8(text)) : Json(nullptr);
}

Json OrNull(bool filled, const std::vector<std::u16string>& list) {
    return filled ? List(list) : Json(nullptr);
}

Json KindNameJson(const DecodedRecord& record) {
    const auto name = KindName(record);
    return name ? Json(*name) : Json(nullptr);
}

// The wire's thirteen fields in their order, the kind and the site state each followed by its word.
Json RecordJson(const DecodedRecord& record) {
    const Filled filled = FilledBy(record);
    const bool siteState = filled.state && IsKind(record, RecordKind::Site);
    return Json{
        {"kind", record.kind},
        {"kindName", KindNameJson(record)},
        {"id", OrNull(filled.id, record.id)},
        {"metabasePath", OrNull(filled.metabasePath, record.metabasePath)},
        {"name", Utf8(record.name)},
        {"physicalPath", OrNull(filled.physicalPath, record.physicalPath)},
        {"httpBindings", OrNull(filled.lists, record.httpBindings)},
        {"httpsBindings", OrNull(filled.lists, record.httpsBindings)},
        {"certificates", OrNull(filled.lists, record.certificates)},
        {"state", OrNull(filled.state, record.state)},
        {"stateName", OrNull(siteState, SiteStateWord(record.state))},
        {"isApplication", OrNull(filled.isApplication, record.isApplication)},
        {"poolState", OrNull(filled.pool, record.poolState)},
        {"runtimeVersion", OrNull(filled.pool, record.runtimeVersion)},
        {"pipelineMode", OrNull(filled.pool, record.pipelineMode)},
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
