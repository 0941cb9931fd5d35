#include "confighost/CollectionIndex.h"

namespace confighost {
namespace {

CollectionIndex FromSigned(std::int64_t value) {
    if (value < 0) return {0, IndexError::Negative};
    return {static_cast<std::uint64_t>(value), std::nullopt};
}

}  // namespace

CollectionIndex ReadCollectionIndex(const win::VARIANT& index) {
    switch (index.vt) {
        case win::VT_UI4:
            return {index.ulVal, std::nullopt};
        case win::VT_UINT:
            return {index.uintVal, std::nullopt};
        case win::VT_I4:
            return FromSigned(index.lVal);
        case win::VT_INT:
            return FromSigned(index.intVal);
        default:
            return {0, IndexError::NotInteger};
    }
}

}  // namespace confighost
