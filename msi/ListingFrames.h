// What the lister (BrowseIisLister, the program the picker starts elevated to list sites and pools after
// one consent prompt) writes back to the picker: for each list, in the order asked, one frame,
//   <kind> <status> <length>\n<length bytes>
// where kind is "sites" or "pools", status "ok" (the bytes are the agent's stream) or "failed" (the bytes
// are why, one line of UTF-8), and length a decimal count of bytes.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "msi/PickerProperties.h"

namespace browse::picker {

struct ListingFrame {
    PickerKind kind = PickerKind::Sites;
    bool listed = false;  // the bytes are the agent's stream; otherwise why the listing failed
    std::string bytes;
};

// The word for a kind on the lister's command line and in its frames: "sites", "pools".
std::string_view KindWord(PickerKind kind);

// Raises std::invalid_argument for any other word.
PickerKind KindOfWord(std::string_view word);

std::string FrameText(const ListingFrame& frame);

// Raises std::runtime_error (one line) for bytes that are not whole frames.
std::vector<ListingFrame> ParseFrames(std::string_view bytes);

}  // namespace browse::picker
