// What the IIS picker needs of a Windows Installer session: properties, the installation log, the
// temporary rows of a list table and the package's Binary table. The Windows build binds it to msi.dll
// (windows/installer/); the POSIX build has no Windows Installer, and its tests hand the picker a session
// of their own.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace win::installer {

// A failing call of the Windows Installer; what() is one line that names the call and its error code.
class InstallerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One row of the ComboBox or ListBox table: what the property is set to, and what the user sees.
struct ListRow {
    std::u16string value;
    std::u16string text;

    bool operator==(const ListRow&) const = default;
};

class Session {
public:
    virtual ~Session() = default;

    // An unset property reads as empty text, as the Windows Installer gives it.
    virtual std::u16string GetProperty(std::u16string_view name) = 0;
    virtual void SetProperty(std::u16string_view name, std::u16string_view value) = 0;
    // One informational line in the installation log.
    virtual void Log(std::u16string_view line) = 0;
    // Makes `rows` the rows of `property` in `table` (ComboBox or ListBox) for the rest of the session,
    // in order, as temporary rows: the package file is not changed. The property's rows that the
    // installer lets go (those of an earlier call) are removed first; the new ones are numbered after
    // any that stay. False when the package has no such table.
    virtual bool ReplaceListRows(std::u16string_view table, std::u16string_view property,
                                 const std::vector<ListRow>& rows) = 0;
    // The data of a row of the Binary table; nullopt when the package has no row of that name.
    virtual std::optional<std::string> ReadBinary(std::u16string_view name) = 0;
};

// A package opened by a program of its own rather than by the installer, with no user interface: what
// a test needs to run a custom action and look at what it left.
class Package : public Session {
public:
    // The Windows Installer's result code of the action (0 for success).
    virtual unsigned DoAction(std::u16string_view action) = 0;
    // The rows of `property` in `table`, in the order of their Order column; empty when there is no table.
    virtual std::vector<ListRow> ListRows(std::u16string_view table, std::u16string_view property) = 0;
};

// Windows only. The session of the install handle a custom action is called with; the handle stays the
// caller's.
std::unique_ptr<Session> SessionOfHandle(unsigned long install);

// Windows only. Opens the package file at `path` (UTF-8) with the installer's user interface off; raises
// InstallerError when it cannot.
std::unique_ptr<Package> OpenPackage(const std::string& path);

}  // namespace win::installer
