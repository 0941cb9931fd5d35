#include "frontend/Output.h"

namespace browse::frontend {
namespace {

constexpr std::size_t BufferBytes = 64 * 1024;

}  // namespace

StandardOutput::StandardOutput() : buffer_(BufferBytes), stream_(this) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void StandardOutput::Send(std::string_view bytes) {
    if (bytes.empty() || state_ != win::launcher::OutputResult::Written) return;
    state_ = win::launcher::WriteStandardOutput(bytes, failure_);
}

void StandardOutput::Flush() {
    Send(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void StandardOutput::WriteNow(std::string_view bytes) {
    Flush();
    Send(bytes);
}

StandardOutput::int_type StandardOutput::overflow(int_type c) {
    Flush();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int StandardOutput::sync() {
    Flush();
    return 0;
}

}  // namespace browse::frontend
