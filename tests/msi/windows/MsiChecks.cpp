// Runs custom actions in a package opened by this program rather than by msiexec, and prints what they
// left, for the Wine tests to compare (tests/wine/msi.sh):
//   msi_checks.exe PACKAGE [NAME=VALUE | ACTION]...
// sets the properties and runs the actions in order, then prints UTF-8 lines: each action's result and,
// for sites and then for pools where an action of theirs ran, the BROWSEIIS_SITE_ (or _APPPOOL_)
// results, the list property P and P's details, and the rows of P in the ComboBox and ListBox tables,
// read back through a view and formatted by the installer (MsiFormatRecord), as "TABLE=VALUE<tab>TEXT".
// Exit code 0 when the package opened and every action succeeded.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/FrontendHost.h"
#include "msi/InstallerSession.h"
#include "platform/Utf.h"

namespace {

using win::installer::Package;

void Print(std::string_view name, std::u16string_view value) {
    const std::string line = std::string(name) + "=" + win::Utf16ToUtf8(value) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

struct Ran {
    bool sites = false;
    bool pools = false;
    bool succeeded = true;
};

bool ForPools(std::string_view action) {
    return action.find("AppPool") != std::string_view::npos;
}

// Properties are set and actions run in the order given.
Ran SetAndRun(Package& package, int count, char** arguments) {
    Ran ran;
    for (int i = 0; i < count; ++i) {
        const std::string_view argument = arguments[i];
        const std::size_t equals = argument.find('=');
        if (equals != std::string_view::npos) {
            package.SetProperty(win::Utf8ToUtf16(argument.substr(0, equals)),
                                win::Utf8ToUtf16(argument.substr(equals + 1)));
            continue;
        }
        const std::string action(argument);
        const unsigned result = package.DoAction(win::Utf8ToUtf16(action));
        std::printf("%s=%u\n", action.c_str(), result);
        ran.succeeded = ran.succeeded && result == 0;
        (ForPools(action) ? ran.pools : ran.sites) = true;
    }
    return ran;
}

std::u16string ChosenProperty(Package& package, bool pools) {
    const std::u16string named =
        package.GetProperty(pools ? u"BROWSEIIS_APPPOOL_PROPERTY" : u"BROWSEIIS_SITE_PROPERTY");
    if (!named.empty()) return named;
    return pools ? u"IISAPPPOOL" : u"IISSITE";
}

// The rows as the installer shows them and sets the property from them: each column formatted by the
// installer itself, as a control does when it is made.
void PrintRows(Package& package, const std::u16string& property) {
    for (const char16_t* table : {u"ComboBox", u"ListBox"})
        for (const win::installer::NumberedRow& row : package.ListRows(table, property))
            Print(win::Utf16ToUtf8(table), package.Format(row.row.value) + u"\t" + package.Format(row.row.text));
}

void PrintOutcome(Package& package, bool pools) {
    const std::u16string prefix = pools ? u"BROWSEIIS_APPPOOL_" : u"BROWSEIIS_SITE_";
    for (const char16_t* name : {u"COUNT", u"NAMES", u"ERROR"})
        Print(win::Utf16ToUtf8(prefix + name), package.GetProperty(prefix + name));
    const std::u16string property = ChosenProperty(package, pools);
    Print(win::Utf16ToUtf8(property), package.GetProperty(property));
    const auto details = pools ? std::vector<std::u16string>{u"_RUNTIME", u"_PIPELINE", u"_STATE"}
                               : std::vector<std::u16string>{u"_ID",   u"_PHYSICALPATH", u"_PROTOCOL", u"_IP",
                                                             u"_PORT", u"_HOSTHEADER",   u"_BINDINGS"};
    for (const std::u16string& suffix : details)
        Print(win::Utf16ToUtf8(property + suffix), package.GetProperty(property + suffix));
    PrintRows(package, property);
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
        const Ran ran = SetAndRun(*package, argc - 2, argv + 2);
        if (ran.sites) PrintOutcome(*package, false);
        if (ran.pools) PrintOutcome(*package, true);
        return ran.succeeded ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "msi_checks: %s\n", error.what());
        return 1;
    }
}
