// The position a collection's get_Item is asked for: an integer VARIANT, zero-based.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/OleAut32.h"

namespace confighost {

enum class IndexError { NotInteger, Negative };

struct CollectionIndex {
    std::uint64_t position = 0;
    std::optional<IndexError> error;
};

CollectionIndex ReadCollectionIndex(const win::VARIANT& index);

}  // namespace confighost
