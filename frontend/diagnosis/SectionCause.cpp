#include "frontend/diagnosis/SectionCause.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ComError.h"
#include "platform/Holders.h"
#include "platform/OleAut32.h"
#include "platform/Utf.h"

namespace browse::diagnosis {
namespace {

std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of(u"\r\n");
        const std::u16string_view line = text.substr(0, end);
        if (!line.empty()) lines.push_back(line);
        if (end == std::u16string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// `text` as UTF-8, without the prefix \\?\ that the configuration system puts before a file's path.
std::string Readable(std::u16string_view text) {
    std::string readable = win::Utf16ToUtf8(text);
    for (std::size_t at = readable.find("\\\\?\\"); at != std::string::npos; at = readable.find("\\\\?\\", at))
        readable.erase(at, 4);
    return readable;
}

// The description the configuration system left for this thread, if it left one.
std::optional<std::u16string> TakeErrorDescription() {
    win::ComPtr<win::IErrorInfo> info;
    if (win::GetErrorInfo(0, info.Put()) != win::S_OK || !info) return std::nullopt;
    win::UniqueBstr description;
    if (win::FAILED(info->GetDescription(description.Put())) || !description) return std::nullopt;
    return std::u16string(description.Get(), win::SysStringLen(description.Get()));
}

std::string SectionFailure(win::HRESULT hr, std::u16string_view section, const std::string& shownConfig) {
    const std::optional<std::u16string> description = TakeErrorDescription();
    if (description && !Lines(*description).empty()) return ConfigurationErrorLine(*description, shownConfig);
    return "the configuration system cannot open " + win::Utf16ToUtf8(section) + ": " + HresultText(hr);
}

// The agent read the same section and listed nothing: the configuration system failed it part-way, which
// the agent does not report, while this process, reading again, got through.
std::string HeldButNotListed(ListingKind kind, win::DWORD count) {
    const std::string noun = kind == ListingKind::Sites ? "site" : "application pool";
    return "the configuration has " + std::to_string(count) + " " + noun + (count == 1 ? "" : "s") +
           ", yet the agent listed none: the configuration system failed it while it read them (as when "
           "memory runs out), which it does not report";
}

}  // namespace

std::string HresultText(win::HRESULT hr) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    const win::_com_error error(hr);
    std::u16string message = error.ErrorMessage() != nullptr ? std::u16string(error.ErrorMessage()) : u"";
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u'.'))
        message.pop_back();
    return (message.empty() ? std::string() : win::Utf16ToUtf8(message) + " ") + "(" + code + ")";
}

std::string ConfigurationErrorLine(std::u16string_view description, const std::string& shownConfig) {
    std::string file, line, error, whole, other;
    for (const std::u16string_view text : Lines(description)) {
        const auto after = [text](std::u16string_view label) { return Readable(text.substr(label.size())); };
        whole += (whole.empty() ? "" : "; ") + Readable(text);
        if (text.starts_with(u"Filename: ")) {
            file = after(u"Filename: ");
        } else if (text.starts_with(u"Line number: ")) {
            line = after(u"Line number: ");
        } else if (text.starts_with(u"Error: ")) {
            error = after(u"Error: ");
        } else {
            other += (other.empty() ? "" : "; ") + Readable(text);
        }
    }
    // Labels in another language (a localized IIS): the description as it stands, every line of it.
    if (error.empty()) return whole;
    if (!shownConfig.empty() && !file.empty()) file = shownConfig;
    std::string where = file;
    if (!line.empty()) where += (where.empty() ? "line " : ", line ") + line;
    const std::string said = where.empty() ? error : where + ": " + error;
    return other.empty() ? said : said + "; " + other;
}

std::optional<std::string> SectionCause(win::IAppHostAdminManager& manager, ListingKind kind,
                                        const std::string& shownConfig) {
    const std::u16string_view name =
        kind == ListingKind::Sites ? u"system.applicationHost/sites" : u"system.applicationHost/applicationPools";
    const win::UniqueBstr section(win::SysAllocString(name.data()));
    const win::UniqueBstr path(win::SysAllocString(u"MACHINE/WEBROOT/APPHOST"));
    if (!section || !path) return std::nullopt;
    // No error information of an earlier call may pass for this one's.
    win::SetErrorInfo(0, nullptr);
    win::ComPtr<win::IAppHostElement> element;
    if (const win::HRESULT hr = manager.GetAdminSection(section.Get(), path.Get(), element.Put()); win::FAILED(hr))
        return SectionFailure(hr, name, shownConfig);
    // A section opened from a file that is no configuration (its root element another than
    // <configuration>) comes with a description of why it is empty.
    const std::optional<std::u16string> warning = TakeErrorDescription();
    win::ComPtr<win::IAppHostElementCollection> items;
    win::DWORD count = 0;
    if (!element || win::FAILED(element->get_Collection(items.Put())) || !items ||
        win::FAILED(items->get_Count(&count)))
        return std::nullopt;
    if (count != 0) return HeldButNotListed(kind, count);
    if (warning && !Lines(*warning).empty()) return ConfigurationErrorLine(*warning, shownConfig);
    return kind == ListingKind::Sites ? "the configuration has no sites" : "the configuration has no application pools";
}

}  // namespace browse::diagnosis
