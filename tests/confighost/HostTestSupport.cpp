#include "HostTestSupport.h"

#include <atomic>
#include <fstream>
#include <random>

#include "platform/Utf.h"

namespace hosttest {
namespace {

std::filesystem::path UniqueFolder() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return std::filesystem::temp_directory_path() /
           ("confighost-test-" + std::to_string(seed) + "-" + std::to_string(counter++));
}

}  // namespace

TempConfig::TempConfig(std::string_view bytes) : folder_(UniqueFolder()), file_(folder_ / "applicationHost.config") {
    std::filesystem::create_directories(folder_);
    Rewrite(bytes);
}

TempConfig::~TempConfig() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void TempConfig::Rewrite(std::string_view bytes) const {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Utf16File(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

std::string ConfigXml(std::string_view sites, std::string_view pools) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<configuration>\n<system.applicationHost>\n";
    xml += "<applicationPools>";
    xml += pools;
    xml += "</applicationPools>\n<sites>";
    xml += sites;
    xml += "</sites>\n</system.applicationHost>\n</configuration>\n";
    return xml;
}

win::UniqueBstr Bstr(std::u16string_view text) {
    std::u16string terminated(text);
    return win::UniqueBstr(win::SysAllocString(terminated.c_str()));
}

std::u16string Text(win::BSTR text) {
    return text == nullptr ? std::u16string() : std::u16string(text, win::SysStringLen(text));
}

std::string Narrow(std::u16string_view text) {
    return win::Utf16ToUtf8(text);
}

Manager OpenManager(const std::filesystem::path& file) {
    Manager manager;
    EXPECT_EQ(confighost::CreateAdminManager(file, win::IID_IAppHostAdminManager, manager.PutVoid()), win::S_OK);
    return manager;
}

win::HRESULT GetSection(const Manager& manager, std::u16string_view section, std::u16string_view path, Element& out) {
    win::UniqueBstr name = Bstr(section);
    win::UniqueBstr where = Bstr(path);
    return manager->GetAdminSection(name.Get(), where.Get(), out.Put());
}

Element Section(const Manager& manager, std::u16string_view section) {
    Element element;
    EXPECT_EQ(GetSection(manager, section, RootPath, element), win::S_OK) << Narrow(section);
    return element;
}

std::u16string Name(const Element& element) {
    win::UniqueBstr name;
    EXPECT_EQ(element->get_Name(name.Put()), win::S_OK);
    return Text(name.Get());
}

win::HRESULT GetChild(const Element& element, std::u16string_view name, Element& out) {
    win::UniqueBstr text = Bstr(name);
    return element->GetElementByName(text.Get(), out.Put());
}

Element Child(const Element& element, std::u16string_view name) {
    Element child;
    EXPECT_EQ(GetChild(element, name, child), win::S_OK) << Narrow(name);
    return child;
}

std::vector<Element> Items(const Element& element) {
    std::vector<Element> items;
    win::ComPtr<win::IAppHostElementCollection> collection;
    EXPECT_EQ(element->get_Collection(collection.Put()), win::S_OK);
    if (!collection) return items;
    win::DWORD count = 0;
    EXPECT_EQ(collection->get_Count(&count), win::S_OK);
    for (win::DWORD i = 0; i < count; ++i) {
        win::VARIANT index{};
        index.vt = win::VT_UI4;
        index.ulVal = i;
        Element item;
        EXPECT_EQ(collection->get_Item(index, item.Put()), win::S_OK);
        items.push_back(item);
    }
    return items;
}

std::vector<std::u16string> ItemNames(const Element& element, std::u16string_view property) {
    std::vector<std::u16string> names;
    for (const Element& item : Items(element)) names.push_back(StringForm(item, property).value_or(u"<none>"));
    return names;
}

win::HRESULT GetProperty(const Element& element, std::u16string_view name, win::ComPtr<win::IAppHostProperty>& out) {
    win::UniqueBstr text = Bstr(name);
    return element->GetPropertyByName(text.Get(), out.Put());
}

std::optional<std::u16string> StringForm(const Element& element, std::u16string_view name) {
    win::ComPtr<win::IAppHostProperty> property;
    if (win::FAILED(GetProperty(element, name, property))) return std::nullopt;
    win::UniqueBstr value;
    EXPECT_EQ(property->get_StringValue(value.Put()), win::S_OK);
    return Text(value.Get());
}

win::HRESULT TypedValue(const Element& element, std::u16string_view name, win::UniqueVariant& value) {
    win::ComPtr<win::IAppHostProperty> property;
    if (win::HRESULT found = GetProperty(element, name, property); win::FAILED(found)) return found;
    return property->get_Value(value.Put());
}

std::optional<std::u16string> TakeErrorDescription() {
    win::ComPtr<win::IErrorInfo> info;
    if (win::GetErrorInfo(0, info.Put()) != win::S_OK || !info) return std::nullopt;
    win::UniqueBstr description;
    if (win::FAILED(info->GetDescription(description.Put()))) return std::nullopt;
    return std::u16string(description.Get() != nullptr ? description.Get() : u"");
}

}  // namespace hosttest
