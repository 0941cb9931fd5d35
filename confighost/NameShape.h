// A slot for a name by its shape (its length and its first, middle and last characters), for caches of
// the few dozen names that a configuration file repeats: telling them apart by shape costs a few
// instructions where a hash costs one step a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace confighost {

template <int Bits, typename Char>
std::size_t NameShapeSlot(std::basic_string_view<Char> name) {
    static_assert(Bits > 0 && Bits < 64);
    if (name.empty()) return 0;
    auto unit = [](Char c) { return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<Char>>(c)); };
    const std::uint64_t shape =
        name.size() | unit(name.front()) << 16 | unit(name[name.size() / 2]) << 32 | unit(name.back()) << 48;
    // The top bits of a Fibonacci hash: every bit of the shape reaches them.
    return static_cast<std::size_t>((shape * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
}

}  // namespace confighost
