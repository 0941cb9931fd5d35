// Runs custom actions in a package opened by this program rather than by msiexec, and prints what they
// left, for the Wine tests to compare (tests/wine/msi.sh):
//   msi_checks.exe PACKAGE [NAME=VALUE | ACTION]...
// sets the properties and runs the actions in order, then prints UTF-8 lines: each action's result, the
// BROWSEIIS_ properties, the chosen property of the last action, and the temporary rows of the ComboBox
// and ListBox tables, read back through a view, as "TABLE=VALUE<tab>TEXT". Exit code 0 when the package
// opened and every action succeeded.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "platform/Utf.h"
#include "platform/frontend/FrontendHost.h"
#include "platform/frontend/InstallerSession.h"

namespace {

using win::installer::Package;

void Print(std::string_view name, std::u16string_view value) {
    const std::string line = std::string(name) + "=" + win::Utf16ToUtf8(value) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// Properties are set and actions run in the order given; answers the last action.
std::string SetAndRun(Package& package, int count, char** arguments, bool& succeeded) {
    std::string action;
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i];
        const std::size_t equals = argument.find('=');
        if (equals != std::string_view::npos) {
            package.SetProperty(win::Utf8ToUtf16(argument.substr(0, equals)),
                                win::Utf8ToUtf16(argument.substr(equals + 1)));
            continue;
        }
        action = argument;
        const unsigned result = package.DoAction(win::Utf8ToUtf16(action));
        std::printf("%s=%u\n", action.c_str(), result);
        succeeded = succeeded && result == 0;
    }
    return action;
}

std::u16string ChosenProperty(Package& package, std::string_view action) {
    const std::u16string named = package.GetProperty(u"BROWSEIIS_PROPERTY");
    if (!named.empty()) return named;
    return action == "ListIisAppPools" ? u"IISAPPPOOL" : u"IISSITE";
}

void PrintOutcome(Package& package, std::string_view action) {
    for (const char16_t* name : {u"BROWSEIIS_COUNT", u"BROWSEIIS_NAMES", u"BROWSEIIS_ERROR"})
        Print(win::Utf16ToUtf8(name), package.GetProperty(name));
    const std::u16string property = ChosenProperty(package, action);
    Print(win::Utf16ToUtf8(property), package.GetProperty(property));
    for (const char16_t* table : {u"ComboBox", u"ListBox"})
        for (const win::installer::ListRow& row : package.ListRows(table, property))
            Print(win::Utf16ToUtf8(table), row.value + u"\t" + row.text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: msi_checks.exe PACKAGE [NAME=VALUE | ACTION]...\n");
        return 2;
    }
    win::launcher::SetBinaryStandardOutput();
    try {
        const auto package = win::installer::OpenPackage(argv[1]);
        bool succeeded = true;
        const std::string action = SetAndRun(*package, argc - 2, argv + 2, succeeded);
        PrintOutcome(*package, action);
        return succeeded ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "msi_checks: %s\n", error.what());
        return 1;
    }
}
