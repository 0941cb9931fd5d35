// The IIS picker's installer session over msi.dll. Built only into the custom-action DLL and the Wine
// test tool (not into browse_platform, whose programs have no business with the Windows Installer).
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/Holders.h"
#include "platform/Utf.h"
#include "platform/frontend/InstallerSession.h"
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

// A view executed with the one parameter `parameter` (none when empty).
UniqueMsiHandle OpenView(MSIHANDLE database, const std::u16string& query, std::u16string_view parameter = {}) {
    UniqueMsiHandle view;
    Check(::MsiDatabaseOpenViewW(database, Wide(query.c_str()), view.Put()), "MsiDatabaseOpenViewW");
    UniqueMsiHandle parameters;
    if (!parameter.empty()) {
        parameters = Record(1);
        SetString(parameters.Get(), 1, parameter);
    }
    Check(::MsiViewExecute(view.Get(), parameters.Get()), "MsiViewExecute");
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

bool HasTable(MSIHANDLE database, std::u16string_view table) {
    const std::u16string name(table);
    return ::MsiDatabaseIsTablePersistentW(database, Wide(name.c_str())) != MSICONDITION_NONE;
}

std::u16string ListQuery(std::u16string_view table) {
    return u"SELECT `Property`, `Order`, `Value`, `Text` FROM `" + std::u16string(table) + u"` WHERE `Property` = ?";
}

// Removes what it may of the property's rows (the temporary ones) and answers the highest Order of the
// rows that stay.
int RemoveRows(MSIHANDLE database, std::u16string_view table, std::u16string_view property) {
    UniqueMsiHandle view = OpenView(database, ListQuery(table), property);
    int highestKept = 0;
    for (UniqueMsiHandle row = Fetch(view.Get()); row.Get() != 0; row = Fetch(view.Get())) {
        if (::MsiViewModify(view.Get(), MSIMODIFY_DELETE, row.Get()) == ERROR_SUCCESS) continue;
        highestKept = std::max(highestKept, ::MsiRecordGetInteger(row.Get(), 2));
    }
    return highestKept;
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

    // The line goes in as field 1 of the template "[1]": a field's text is not formatted again, so a
    // site name with brackets is logged as it stands.
    void Log(std::u16string_view line) override {
        UniqueMsiHandle record = Record(1);
        SetString(record.Get(), 0, u"[1]");
        SetString(record.Get(), 1, line);
        ::MsiProcessMessage(install_, INSTALLMESSAGE_INFO, record.Get());
    }

    bool ReplaceListRows(std::u16string_view table, std::u16string_view property,
                         const std::vector<ListRow>& rows) override {
        UniqueMsiHandle database = Database();
        if (!HasTable(database.Get(), table)) return false;
        int order = RemoveRows(database.Get(), table, property);
        UniqueMsiHandle view = OpenView(
            database.Get(), u"SELECT `Property`, `Order`, `Value`, `Text` FROM `" + std::u16string(table) + u"`");
        for (const ListRow& row : rows) {
            UniqueMsiHandle record = Record(4);
            SetString(record.Get(), 1, property);
            Check(::MsiRecordSetInteger(record.Get(), 2, ++order), "MsiRecordSetInteger");
            SetString(record.Get(), 3, row.value);
            SetString(record.Get(), 4, row.text);
            Check(::MsiViewModify(view.Get(), MSIMODIFY_INSERT_TEMPORARY, record.Get()), "MsiViewModify");
        }
        return true;
    }

    std::optional<std::string> ReadBinary(std::u16string_view name) override {
        UniqueMsiHandle database = Database();
        if (!HasTable(database.Get(), u"Binary")) return std::nullopt;
        UniqueMsiHandle view = OpenView(database.Get(), u"SELECT `Data` FROM `Binary` WHERE `Name` = ?", name);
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

    std::vector<ListRow> ListRows(std::u16string_view table, std::u16string_view property) override {
        UniqueMsiHandle database = Database();
        if (!HasTable(database.Get(), table)) return {};
        UniqueMsiHandle view = OpenView(database.Get(), ListQuery(table) + u" ORDER BY `Order`", property);
        std::vector<ListRow> rows;
        for (UniqueMsiHandle row = Fetch(view.Get()); row.Get() != 0; row = Fetch(view.Get()))
            rows.push_back({GetString(row.Get(), 3), GetString(row.Get(), 4)});
        return rows;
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
