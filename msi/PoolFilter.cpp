#include "msi/PoolFilter.h"

#include <initializer_list>

#include "platform/AsciiCase.h"
#include "platform/Utf.h"

namespace browse::picker {
namespace {

constexpr char16_t kRuntimeProperty[] = u"BROWSEIIS_APPPOOL_RUNTIME";
constexpr char16_t kPipelineProperty[] = u"BROWSEIIS_APPPOOL_PIPELINE";

bool Same(std::u16string_view a, std::u16string_view b) {
    return win::EqualsIgnoringAsciiCase(a, b);
}

// The known word `value` stands for, spelled as the configuration spells it.
std::optional<std::u16string> Known(std::u16string_view property, std::u16string_view value,
                                    std::initializer_list<std::u16string_view> words) {
    if (value.empty()) return std::nullopt;
    for (const std::u16string_view word : words)
        if (Same(value, word)) return std::u16string(word);
    std::string known;
    for (const std::u16string_view word : words) known += (known.empty() ? "" : ", ") + win::Utf16ToUtf8(word);
    throw FilterError(win::Utf16ToUtf8(property) + " is \"" + win::Utf16ToUtf8(value) + "\": use " + known +
                      ", or leave it empty for any");
}

}  // namespace

bool PoolFilter::Accepts(const frontend::DecodedRecord& pool) const {
    if (runtime && !Same(pool.runtimeVersion, *runtime)) return false;
    return !pipeline || Same(pool.pipelineMode, *pipeline);
}

std::u16string PoolFilter::Describe() const {
    std::u16string text;
    if (runtime) text = u"runtime " + (runtime->empty() ? std::u16string(u"none") : *runtime);
    if (pipeline) text += (text.empty() ? u"" : u", ") + (u"pipeline " + *pipeline);
    return text;
}

PoolFilter PoolFilterOf(win::installer::Session& session) {
    PoolFilter filter;
    filter.runtime = Known(kRuntimeProperty, session.GetProperty(kRuntimeProperty), {u"v4.0", u"v2.0", u"none"});
    if (filter.runtime == u"none") filter.runtime = u"";
    filter.pipeline = Known(kPipelineProperty, session.GetProperty(kPipelineProperty), {u"Integrated", u"Classic"});
    return filter;
}

}  // namespace browse::picker
