// Standard output for the listing, written through the system so that every failed write is known. A
// reader that has gone (a pipe into `head`) ends the output quietly; any other failure (a full disk, a
// closed descriptor) is the frontend's own. After either, the rest is dropped, so that the run still
// ends, and cleans up, as it would have.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/FrontendHost.h"

namespace browse::frontend {

class StandardOutput : private std::streambuf {
public:
    StandardOutput();
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    std::ostream& Stream() { return stream_; }
    // Passes on what is buffered.
    void Flush();
    // Passes `bytes` on now, after what is buffered: raw output, as it arrives.
    void WriteNow(std::string_view bytes);

    bool ReaderGone() const { return state_ == win::launcher::OutputResult::ReaderGone; }
    // Why a write failed; empty while none has.
    const std::string& Failure() const { return failure_; }

private:
    int_type overflow(int_type c) override;
    int sync() override;
    void Send(std::string_view bytes);

    std::vector<char> buffer_;
    std::ostream stream_;
    win::launcher::OutputResult state_ = win::launcher::OutputResult::Written;
    std::string failure_;
};

}  // namespace browse::frontend
