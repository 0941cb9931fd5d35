// What the IIS picker needs of a Windows Installer session: properties, the installation log and its
// error messages, the rows of a list table and the package's Binary table. The Windows build binds it to
// msi.dll (windows/MsiSession.cpp); the POSIX build has no Windows Installer, and its tests hand the
// picker a session of their own.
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

// One row of the ComboBox or ListBox table: what the property is set to, and what the user sees. Both
// columns are of the installer's Formatted type: the installer formats them when it makes the control.
struct ListRow {
    std::u16string value;
    std::u16string text;

    bool operator==(const ListRow&) const = default;
};

// A row as the table holds it, with its place in the list.
struct NumberedRow {
    int order = 0;
    ListRow row;

    bool operator==(const NumberedRow&) const = default;
};

class Session {
public:
    virtual ~Session() = default;

    // An unset property reads as empty text, as the Windows Installer gives it.
    virtual std::u16string GetProperty(std::u16string_view name) = 0;
    // Empty text removes the property.
    virtual void SetProperty(std::u16string_view name, std::u16string_view value) = 0;
    // One informational line in the installation log, exactly as given.
    virtual void Log(std::u16string_view line) = 0;
    // An error message: shown to the user where the installation has a user interface, logged always.
    virtual void ShowError(std::u16string_view message) = 0;

    // Whether the package has the table (ComboBox, ListBox).
    virtual bool HasTable(std::u16string_view table) = 0;
    // The rows of `property` in `table`, persistent and temporary, in the order of their Order column.
    virtual std::vector<NumberedRow> ListRows(std::u16string_view table, std::u16string_view property) = 0;
    // Removes the property's row of that order, if there is one.
    virtual void DeleteListRow(std::u16string_view table, std::u16string_view property, int order) = 0;
    // Adds a temporary row, for the rest of the session: the package file is not changed. Raises
    // InstallerError when the table does not take it.
    virtual void InsertListRow(std::u16string_view table, std::u16string_view property, const NumberedRow& row) = 0;

    // The data of a row of the Binary table; nullopt when the package has no row of that name.
    virtual std::optional<std::string> ReadBinary(std::u16string_view name) = 0;
};

// A package opened by a program of its own rather than by the installer, with no user interface: what
// a test needs to run a custom action and look at what it left.
class Package : public Session {
public:
    // The Windows Installer's result code of the action (0 for success).
    virtual unsigned DoAction(std::u16string_view action) = 0;
    // What the installer makes of `text` as a value of the Formatted type (MsiFormatRecord).
    virtual std::u16string Format(std::u16string_view text) = 0;
};

// Windows only. The session of the install handle a custom action is called with; the handle stays the
// caller's.
std::unique_ptr<Session> SessionOfHandle(unsigned long install);

// Windows only. Opens the package file at `path` (UTF-8) with the installer's user interface off; raises
// InstallerError when it cannot.
std::unique_ptr<Package> OpenPackage(const std::string& path);

}  // namespace win::installer
