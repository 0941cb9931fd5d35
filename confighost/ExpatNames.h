// Element and attribute names as expat reports them, turned into the names the model keeps: UTF-16, as
// written in the file. With namespaces, expat reports a name that has a namespace as the namespace name,
// the local name and the prefix, each after a separator ("urn:x\x01site\x01p" for <p:site> with p bound
// to urn:x, "urn:x\x01site" for <site> under a default namespace); the model keeps "p:site" and "site".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace confighost {

// Cannot occur in XML 1.0 text, a namespace name included, so expanded names split unambiguously.
inline constexpr char NamespaceSeparator = '\x01';

class ExpatNames {
public:
    // Valid until the next call. A file repeats a few dozen names millions of times, so the names met
    // lately are kept converted, by their shape; a name is converted again only when another took its slot.
    std::u16string_view ToUtf16(std::string_view reported);

private:
    struct Entry {
        std::string reported;
        std::u16string utf16;
    };
    static constexpr int SlotBits = 7;
    std::array<Entry, std::size_t{1} << SlotBits> entries_;
};

// The name as written, from expat's report of it.
std::string_view QualifiedName(std::string_view reported, std::string& storage);

}  // namespace confighost
