// One input of the stream decoder fuzzer, replayed as well by the regression tests. Whatever the bytes,
// the decoder either refuses them with a one-line reason or gives records that, written back in the
// agent's text form, decode to the same records (only the spelling of numbers, "007" or "-0", may come
// back different, never their value). Fed in pieces of any size, as a pipe hands them over, the bytes
// give the same records, or are refused as well; a stream taken as cut short never is refused, and
// gives the whole stream's records, or all of them but the last.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/decoder/StreamDecoder.h"

namespace fuzzharness {

inline void AppendText(std::string& bytes, std::u16string_view text) {
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
}

inline void AppendAscii(std::string& bytes, const std::string& text) {
    for (char c : text) AppendText(bytes, std::u16string(1, static_cast<char16_t>(c)));
}

inline void AppendList(std::string& bytes, const std::vector<std::u16string>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) AppendText(bytes, std::u16string(1, browse::ListJoiner));
        AppendText(bytes, list[i]);
    }
}

// The stream the agent would write for these records.
inline std::string Encode(const std::vector<browse::frontend::DecodedRecord>& records) {
    const std::u16string field(1, browse::FieldSeparator);
    std::string bytes;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const browse::frontend::DecodedRecord& r = records[i];
        if (i > 0) AppendText(bytes, std::u16string(1, browse::RecordSeparator));
        AppendAscii(bytes, std::to_string(r.kind));
        AppendText(bytes, field);
        AppendAscii(bytes, std::to_string(r.id));
        for (const std::u16string* text : {&field, &r.metabasePath, &field, &r.name, &field, &r.physicalPath, &field})
            AppendText(bytes, *text);
        for (const auto* list : {&r.httpBindings, &r.httpsBindings, &r.certificates}) {
            AppendList(bytes, *list);
            AppendText(bytes, field);
        }
        AppendAscii(bytes, std::to_string(r.state));
        AppendText(bytes, field);
        AppendText(bytes, r.isApplication ? browse::TrueWord : browse::FalseWord);
        for (const std::u16string* text : {&field, &r.poolState, &field, &r.runtimeVersion, &field, &r.pipelineMode})
            AppendText(bytes, *text);
    }
    return bytes;
}

using Records = std::vector<browse::frontend::DecodedRecord>;

// The records of `bytes` fed to a StreamDecoder in pieces of `piece` bytes; none when refused.
inline std::optional<Records> DecodeInPieces(std::string_view bytes, std::size_t piece, bool cut) {
    Records records;
    browse::frontend::StreamDecoder decoder;
    const browse::frontend::StreamDecoder::RecordHandler keep = [&records](browse::frontend::DecodedRecord&& record) {
        records.push_back(std::move(record));
    };
    try {
        for (std::size_t at = 0; at < bytes.size(); at += piece) decoder.Feed(bytes.substr(at, piece), keep);
        if (cut)
            decoder.FinishCut(keep);
        else
            decoder.Finish(keep);
    } catch (const browse::frontend::StreamDecodeError&) {
        if (!cut) return std::nullopt;
        return records;  // a record before the last does not decode: what came before it stands
    }
    return records;
}

inline std::string PiecesProblem(std::string_view bytes, const std::optional<Records>& whole) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        if (DecodeInPieces(bytes, piece, false) != whole)
            return "fed in pieces of " + std::to_string(piece) + " bytes, the stream decodes otherwise";
        const std::optional<Records> cut = DecodeInPieces(bytes, piece, true);
        if (!whole) continue;
        const bool prefix = cut && (cut->size() == whole->size() || cut->size() + 1 == whole->size()) &&
                            std::equal(cut->begin(), cut->end(), whole->begin());
        if (!prefix) return "taken as cut short, a stream that decodes gives other records";
    }
    return {};
}

// Empty when the decoder behaves, otherwise what went wrong.
inline std::string DecodeProblem(std::string_view bytes) {
    std::vector<browse::frontend::DecodedRecord> records;
    try {
        records = browse::frontend::DecodeStream(bytes);
    } catch (const browse::frontend::StreamDecodeError& error) {
        const std::string reason = error.what();
        if (reason.empty() || reason.find_first_of("\r\n") != std::string::npos)
            return "a refusal whose reason is not one line: " + reason;
        return PiecesProblem(bytes, std::nullopt);
    }
    if (const std::string problem = PiecesProblem(bytes, records); !problem.empty()) return problem;
    if (bytes.empty() != records.empty()) return "an empty stream and no records go together, and only they";
    std::vector<browse::frontend::DecodedRecord> again;
    try {
        again = browse::frontend::DecodeStream(Encode(records));
    } catch (const browse::frontend::StreamDecodeError& error) {
        return std::string("the records written back do not decode: ") + error.what();
    }
    if (again != records) return "the records written back decode to other records";
    return {};
}

}  // namespace fuzzharness
