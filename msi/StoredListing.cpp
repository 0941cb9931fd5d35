#include "msi/StoredListing.h"

#include <string>

#include "frontend/decoder/StreamDecoder.h"

namespace browse::picker {
namespace {

// A stream starts with a record's kind, a number, or is kept as one separator: this text starts neither.
constexpr std::u16string_view FailurePrefix = u"failed: ";

}  // namespace

// A stream with no record is kept as one separator: an empty property would read as no listing at all.
void StoreListing(win::installer::Session& session, const PickerProperties& names, std::string_view stream) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < stream.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(stream[i]) | static_cast<unsigned char>(stream[i + 1])
                                                                                  << 8);
    if (text.empty()) text = RecordSeparator;
    session.SetProperty(names.listing, text);
}

void StoreFailure(win::installer::Session& session, const PickerProperties& names, std::u16string_view reason) {
    session.SetProperty(names.listing, std::u16string(FailurePrefix) + std::u16string(reason));
}

std::optional<std::string> StoredStream(win::installer::Session& session, const PickerProperties& names) {
    const std::u16string text = session.GetProperty(names.listing);
    if (text.empty() || text.starts_with(FailurePrefix)) return std::nullopt;
    if (text == std::u16string(1, RecordSeparator)) return std::string();
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::optional<std::u16string> StoredFailure(win::installer::Session& session, const PickerProperties& names) {
    const std::u16string text = session.GetProperty(names.listing);
    if (!text.starts_with(FailurePrefix)) return std::nullopt;
    return text.substr(FailurePrefix.size());
}

std::optional<std::vector<frontend::DecodedRecord>> StoredListing(win::installer::Session& session,
                                                                  const PickerProperties& names) {
    const std::optional<std::string> bytes = StoredStream(session, names);
    if (!bytes) return std::nullopt;
    try {
        return frontend::DecodeStream(*bytes);
    } catch (const frontend::StreamDecodeError&) {
        return std::nullopt;
    }
}

}  // namespace browse::picker
