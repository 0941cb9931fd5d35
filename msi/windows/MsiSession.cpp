// The IIS picker's installer session over msi.dll. Built only into the custom-action DLL and the Wine
// test tool: no other program has business with the Windows Installer.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "msi/FormattedText.h"
#include "msi/InstallerSession.h"
#include "platform/Holders.h"
#include "platform/Utf.h"
#include "platform/windows/SystemHeaders.h"

// After SystemHeaders.h, which they need.
#include <msi.h>
#include <msiquery.h>

namespace win::installer {
namespace {

using windows::Wide;

using UniqueMsiHandle = UniqueResource<MSIHANDLE, &::MsiCloseHandle>;

void Check(UINT result, const char* call) {
    if (result != ERROR_SUCCESS)
        throw InstallerError(std::string(call) + " failed (error " + std::to_string(result) + ")");
}

UniqueMsiHandle Record(UINT fields) {
    UniqueMsiHandle record(::MsiCreateRecord(fields));
    if (record.Get() == 0) throw InstallerError("MsiCreateRecord failed");
    return record;
}

void SetString(MSIHANDLE record, UINT field, std::u16string_view text) {
    const std::u16string terminated(text);
    Check(::MsiRecordSetStringW(record, field, Wide(terminated.c_str())), "MsiRecordSetStringW");
}

std::u16string GetString(MSIHANDLE record, UINT field) {
    std::u16string text(64, u'\0');
    ::DWORD size = static_cast<::DWORD>(text.size());
    UINT result = ::MsiRecordGetStringW(record, field, Wide(text.data()), &size);
    if (result == ERROR_MORE_DATA) {
        text.assign(size + 1, u'\0');
        size = static_cast<::DWORD>(text.size());
        result = ::MsiRecordGetStringW(record, field, Wide(text.data()), &size);
    }
    Check(result, "MsiRecordGetStringW");
    text.resize(size);
    return text;
}

UniqueMsiHandle OpenView(MSIHANDLE database, const std::u16string& query, MSIHANDLE parameters = 0) {
    UniqueMsiHandle view;
    Check(::MsiDatabaseOpenViewW(database, Wide(query.c_str()), view.Put()), "MsiDatabaseOpenViewW");
    Check(::MsiViewExecute(view.Get(), parameters), "MsiViewExecute");
    return view;
}

// The next row of the view; an empty handle once there are no more.
UniqueMsiHandle Fetch(MSIHANDLE view) {
    UniqueMsiHandle row;
    const UINT result = ::MsiViewFetch(view, row.Put());
    if (result == ERROR_NO_MORE_ITEMS) return {};
    Check(result, "MsiViewFetch");
    return row;
}

UniqueMsiHandle TextRecord(std::u16string_view text) {
    UniqueMsiHandle record = Record(1);
    SetString(record.Get(), 1, text);
    return record;
}

UniqueMsiHandle RowKey(std::u16string_view property, int order) {
    UniqueMsiHandle record = Record(2);
    SetString(record.Get(), 1, property);
    Check(::MsiRecordSetInteger(record.Get(), 2, order), "MsiRecordSetInteger");
    return record;
}

// The template of a message record is formatted once: escaped, it gives the line back as it stands (a
// name with brackets included), whatever the installer does with the record's other fields.
UniqueMsiHandle MessageRecord(std::u16string_view line) {
    UniqueMsiHandle record = Record(0);
    SetString(record.Get(), 0, browse::picker::EscapeFormatted(line));
    return record;
}

std::u16string ListQuery(std::u16string_view table) {
    return u"SELECT `Property`, `Order`, `Value`, `Text` FROM `" + std::u16string(table) + u"`";
}

class MsiSession final : public Package {
public:
    MsiSession(MSIHANDLE install, bool owned) : install_(install), owned_(owned) {}
    ~MsiSession() override {
        if (owned_) ::MsiCloseHandle(install_);
    }

    std::u16string GetProperty(std::u16string_view name) override {
        const std::u16string key(name);
        std::u16string value(64, u'\0');
        ::DWORD size = static_cast<::DWORD>(value.size());
        UINT result = ::MsiGetPropertyW(install_, Wide(key.c_str()), Wide(value.data()), &size);
        if (result == ERROR_MORE_DATA) {
            value.assign(size + 1, u'\0');
            size = static_cast<::DWORD>(value.size());
            result = ::MsiGetPropertyW(install_, Wide(key.c_str()), Wide(value.data()), &size);
        }
        Check(result, "MsiGetPropertyW");
        value.resize(size);
        return value;
    }

    void SetProperty(std::u16string_view name, std::u16string_view value) override {
        const std::u16string key(name);
        const std::u16string text(value);
        Check(::MsiSetPropertyW(install_, Wide(key.c_str()), Wide(text.c_str())), "MsiSetPropertyW");
    }

    void Log(std::u16string_view line) override {
        ::MsiProcessMessage(install_, INSTALLMESSAGE_INFO, MessageRecord(line).Get());
    }

    void ShowError(std::u16string_view message) override {
        const auto type = static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR);
        ::MsiProcessMessage(install_, type, MessageRecord(message).Get());
    }

    bool HasTable(std::u16string_view table) override {
        const std::u16string name(table);
        return ::MsiDatabaseIsTablePersistentW(Database().Get(), Wide(name.c_str())) != MSICONDITION_NONE;
    }

    std::vector<NumberedRow> ListRows(std::u16string_view table, std::u16string_view property) override {
        if (!HasTable(table)) return {};
        UniqueMsiHandle database = Database();
        UniqueMsiHandle view = OpenView(database.Get(), ListQuery(table) + u" WHERE `Property` = ? ORDER BY `Order`",
                                        TextRecord(property).Get());
        std::vector<NumberedRow> rows;
        for (UniqueMsiHandle row = Fetch(view.Get()); row.Get() != 0; row = Fetch(view.Get()))
            rows.push_back({::MsiRecordGetInteger(row.Get(), 2), {GetString(row.Get(), 3), GetString(row.Get(), 4)}});
        return rows;
    }

    void DeleteListRow(std::u16string_view table, std::u16string_view property, int order) override {
        UniqueMsiHandle database = Database();
        UniqueMsiHandle view = OpenView(database.Get(), ListQuery(table) + u" WHERE `Property` = ? AND `Order` = ?",
                                        RowKey(property, order).Get());
        UniqueMsiHandle row = Fetch(view.Get());
        if (row.Get() == 0) return;
        Check(::MsiViewModify(view.Get(), MSIMODIFY_DELETE, row.Get()), "MsiViewModify (delete)");
    }

    void InsertListRow(std::u16string_view table, std::u16string_view property, const NumberedRow& row) override {
        UniqueMsiHandle database = Database();
        UniqueMsiHandle view = OpenView(database.Get(), ListQuery(table));
        UniqueMsiHandle record = Record(4);
        SetString(record.Get(), 1, property);
        Check(::MsiRecordSetInteger(record.Get(), 2, row.order), "MsiRecordSetInteger");
        SetString(record.Get(), 3, row.row.value);
        SetString(record.Get(), 4, row.row.text);
        Check(::MsiViewModify(view.Get(), MSIMODIFY_INSERT_TEMPORARY, record.Get()), "MsiViewModify (insert)");
    }

    std::optional<std::string> ReadBinary(std::u16string_view name) override {
        UniqueMsiHandle database = Database();
        if (::MsiDatabaseIsTablePersistentW(database.Get(), L"Binary") == MSICONDITION_NONE) return std::nullopt;
        UniqueMsiHandle view =
            OpenView(database.Get(), u"SELECT `Data` FROM `Binary` WHERE `Name` = ?", TextRecord(name).Get());
        UniqueMsiHandle row = Fetch(view.Get());
        if (row.Get() == 0) return std::nullopt;
        std::string data;
        char chunk[64 * 1024];
        for (;;) {
            ::DWORD size = sizeof(chunk);
            Check(::MsiRecordReadStream(row.Get(), 1, chunk, &size), "MsiRecordReadStream");
            if (size == 0) return data;
            data.append(chunk, size);
        }
    }

    unsigned DoAction(std::u16string_view action) override {
        const std::u16string name(action);
        return ::MsiDoActionW(install_, Wide(name.c_str()));
    }

    std::u16string Format(std::u16string_view text) override {
        UniqueMsiHandle record = Record(0);
        SetString(record.Get(), 0, text);
        std::u16string formatted(64, u'\0');
        ::DWORD size = static_cast<::DWORD>(formatted.size());
        UINT result = ::MsiFormatRecordW(install_, record.Get(), Wide(formatted.data()), &size);
        if (result == ERROR_MORE_DATA) {
            formatted.assign(size + 1, u'\0');
            size = static_cast<::DWORD>(formatted.size());
            result = ::MsiFormatRecordW(install_, record.Get(), Wide(formatted.data()), &size);
        }
        Check(result, "MsiFormatRecordW");
        formatted.resize(size);
        return formatted;
    }

private:
    UniqueMsiHandle Database() const {
        UniqueMsiHandle database(::MsiGetActiveDatabase(install_));
        if (database.Get() == 0) throw InstallerError("MsiGetActiveDatabase gave no database");
        return database;
    }

    MSIHANDLE install_;
    bool owned_;
};

}  // namespace

std::unique_ptr<Session> SessionOfHandle(unsigned long install) {
    return std::make_unique<MsiSession>(install, false);
}

std::unique_ptr<Package> OpenPackage(const std::string& path) {
    ::MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    const std::u16string widePath = Utf8ToUtf16(path);
    MSIHANDLE install = 0;
    Check(::MsiOpenPackageW(Wide(widePath.c_str()), &install), "MsiOpenPackageW");
    return std::make_unique<MsiSession>(install, true);
}

}  // namespace win::installer
