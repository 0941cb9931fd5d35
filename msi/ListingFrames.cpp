#include "msi/ListingFrames.h"

#include <charconv>

namespace browse::picker {
namespace {

constexpr std::string_view Listed = "ok";
constexpr std::string_view Failed = "failed";

std::runtime_error NotFrames(const std::string& why) {
    return std::runtime_error("BrowseIisLister wrote what is not a listing: " + why);
}

// The next word, up to `end`, taken off the front of `text`.
std::string_view TakeWord(std::string_view& text, char end) {
    const std::size_t at = text.find(end);
    if (at == std::string_view::npos) throw NotFrames("a frame's header is cut off");
    const std::string_view word = text.substr(0, at);
    text.remove_prefix(at + 1);
    return word;
}

}  // namespace

std::string_view KindWord(PickerKind kind) {
    return kind == PickerKind::Sites ? "sites" : "pools";
}

PickerKind KindOfWord(std::string_view word) {
    if (word == "sites") return PickerKind::Sites;
    if (word == "pools") return PickerKind::AppPools;
    throw std::invalid_argument("\"" + std::string(word) + "\" is no list: sites or pools");
}

std::string FrameText(const ListingFrame& frame) {
    return std::string(KindWord(frame.kind)) + " " + std::string(frame.listed ? Listed : Failed) + " " +
           std::to_string(frame.bytes.size()) + "\n" + frame.bytes;
}

std::vector<ListingFrame> ParseFrames(std::string_view bytes) {
    std::vector<ListingFrame> frames;
    while (!bytes.empty()) {
        ListingFrame frame;
        try {
            frame.kind = KindOfWord(TakeWord(bytes, ' '));
        } catch (const std::invalid_argument& wrong) {
            throw NotFrames(wrong.what());
        }
        const std::string_view status = TakeWord(bytes, ' ');
        if (status != Listed && status != Failed) throw NotFrames("the status \"" + std::string(status) + "\"");
        frame.listed = status == Listed;
        const std::string_view length = TakeWord(bytes, '\n');
        std::size_t size = 0;
        const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), size);
        if (error != std::errc() || end != length.data() + length.size() || length.empty())
            throw NotFrames("the length \"" + std::string(length) + "\"");
        if (size > bytes.size()) throw NotFrames("a frame is cut off");
        frame.bytes = std::string(bytes.substr(0, size));
        bytes.remove_prefix(size);
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace browse::picker
