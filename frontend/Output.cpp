#include "frontend/Output.h"

#include <cstring>

#include "frontend/WholeCharacters.h"
#include "platform/PathText.h"

namespace browse::frontend {
namespace {

constexpr std::size_t BufferBytes = 64 * 1024;

}  // namespace

ListingOutput::ListingOutput() : name_("standard output"), buffer_(BufferBytes), stream_(this) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

ListingOutput::ListingOutput(const std::filesystem::path& file, bool text) : ListingOutput() {
    file_ = std::make_unique<win::launcher::OutputFile>(file, text);
    name_ = win::Utf8OfPath(file);
}

void ListingOutput::Send(std::string_view bytes) {
    if (bytes.empty() || state_ != win::launcher::OutputResult::Written) return;
    state_ = file_ ? file_->Write(bytes, failure_) : win::launcher::WriteStandardOutput(bytes, failure_);
}

void ListingOutput::Flush() {
    Send(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void ListingOutput::WriteNow(std::string_view bytes) {
    Flush();
    Send(bytes);
}

void ListingOutput::Complete() {
    Flush();
    if (file_ && failure_.empty()) file_->Keep();
}

// A full buffer goes out up to its last whole character; the rest starts the next.
ListingOutput::int_type ListingOutput::overflow(int_type c) {
    const std::string_view held(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    const std::size_t whole = WholeCharacters(held);
    Send(held.substr(0, whole));
    const std::size_t carried = held.size() - whole;
    std::memmove(buffer_.data(), held.data() + whole, carried);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(carried));
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int ListingOutput::sync() {
    Flush();
    return 0;
}

}  // namespace browse::frontend
