// The system message texts of every HRESULT that the agent and the configuration host can produce, as
// the system gives them: English, each ending in CR LF. They were printed by
// tests/wine/windows/PrintSystemMessages.cpp under Wine, which the Wine tests run again to check them.
// Codes the system has no text for (E_NOINTERFACE, E_POINTER, E_UNEXPECTED, the DISP_E_, CO_E_ and
// REGDB_E_ codes, and the range from 0x80040200) are left out on purpose: the compiler COM support then
// makes a text of its own.
#include <map>

#include "platform/posix/SystemMessages.h"

namespace win::posix {
namespace {

struct SystemMessage {
    DWORD id;
    const char16_t* text;
};

// One row a code, as tests/wine/windows/PrintSystemMessages.cpp prints them, so the two compare line by line.
// clang-format off
constexpr SystemMessage kSystemMessages[] = {
    {0x0000000Au, u"Bad environment.\r\n"},
    {0x80004001u, u"Not implemented.\r\n"},
    {0x80004005u, u"Call failed.\r\n"},
    {0x80070002u, u"File not found.\r\n"},
    {0x80070003u, u"Path not found.\r\n"},
    {0x80070005u, u"Access denied.\r\n"},
    {0x80070006u, u"Invalid handle.\r\n"},
    {0x8007000Du, u"Invalid data.\r\n"},
    {0x8007000Eu, u"Out of memory.\r\n"},
    {0x80070057u, u"Invalid parameter.\r\n"},
    {0x80070585u, u"Invalid index.\r\n"},
};
// clang-format on

std::map<DWORD, std::optional<std::u16string>>& Overrides() {
    static std::map<DWORD, std::optional<std::u16string>> overrides;
    return overrides;
}

}  // namespace

std::optional<std::u16string_view> SystemMessageText(DWORD messageId) {
    const auto overridden = Overrides().find(messageId);
    if (overridden != Overrides().end()) {
        if (!overridden->second) return std::nullopt;
        return std::u16string_view(*overridden->second);
    }
    for (const SystemMessage& message : kSystemMessages)
        if (message.id == messageId) return std::u16string_view(message.text);
    return std::nullopt;
}

void OverrideSystemMessageForTesting(DWORD messageId, std::optional<std::u16string> text) {
    Overrides()[messageId] = std::move(text);
}

void ResetSystemMessagesForTesting() {
    Overrides().clear();
}

}  // namespace win::posix
