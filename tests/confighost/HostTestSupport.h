// Shared helpers of the configuration host tests: configuration files written for one test, and short
// ways to call the host through its COM interfaces with owning holders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "confighost/ConfigHost.h"
#include "platform/AppHostInterfaces.h"
#include "platform/ComError.h"
#include "platform/Holders.h"
#include "seams/FaultSite.h"

namespace hosttest {

using Element = win::ComPtr<win::IAppHostElement>;
using Manager = win::ComPtr<win::IAppHostAdminManager>;

inline constexpr std::u16string_view SitesSection = u"system.applicationHost/sites";
inline constexpr std::u16string_view PoolsSection = u"system.applicationHost/applicationPools";
inline constexpr std::u16string_view RootPath = u"MACHINE/WEBROOT/APPHOST";

// A file in a folder of its own under the system's temporary folder, removed with the object.
class TempConfig {
public:
    explicit TempConfig(std::string_view bytes);
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;
    ~TempConfig();

    const std::filesystem::path& Path() const { return file_; }
    const std::filesystem::path& Folder() const { return folder_; }
    void Rewrite(std::string_view bytes) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// A configuration whose <sites> and <applicationPools> hold the given XML.
std::string ConfigXml(std::string_view sites, std::string_view pools = "");

// `text` as a UTF-16 file with its byte-order mark.
std::string Utf16File(std::u16string_view text, bool bigEndian);

win::UniqueBstr Bstr(std::u16string_view text);
std::u16string Text(win::BSTR text);
std::string Narrow(std::u16string_view text);

Manager OpenManager(const std::filesystem::path& file);
win::HRESULT GetSection(const Manager& manager, std::u16string_view section, std::u16string_view path, Element& out);
// The section at the root path; null (with a test failure) when the host refuses.
Element Section(const Manager& manager, std::u16string_view section);

std::u16string Name(const Element& element);
win::HRESULT GetChild(const Element& element, std::u16string_view name, Element& out);
Element Child(const Element& element, std::u16string_view name);
// The items of the element's collection, walked by index as the agent walks them.
std::vector<Element> Items(const Element& element);
std::vector<std::u16string> ItemNames(const Element& element, std::u16string_view property = u"name");

win::HRESULT GetProperty(const Element& element, std::u16string_view name, win::ComPtr<win::IAppHostProperty>& out);
// The property's string form, none when the element has no such property.
std::optional<std::u16string> StringForm(const Element& element, std::u16string_view name);
// The property's typed value; the HRESULT of get_Value.
win::HRESULT TypedValue(const Element& element, std::u16string_view name, win::UniqueVariant& value);

// The description of the error information the last failed call left for the thread, taken from it;
// none when there is none.
std::optional<std::u16string> TakeErrorDescription();

// Every host test starts and ends with no armed fault, and ends with every object released, the error
// information a failed call left for the thread too (a caller takes it with GetErrorInfo).
class HostTest : public ::testing::Test {
protected:
    void SetUp() override { seams::ResetFaults(); }
    void TearDown() override {
        seams::ResetFaults();
        win::SetErrorInfo(0, nullptr);
        EXPECT_EQ(confighost::LiveObjectCount(), 0) << "a host object was not released";
    }
};

}  // namespace hosttest
