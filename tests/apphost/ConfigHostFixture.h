// What the configuration layer's tests share: a small configuration written for each test and served
// by the configuration host, fresh seams and trail, and a check that every COM object is let go.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "apphost/ElementRef.h"
#include "platform/AppHostInterfaces.h"
#include "platform/ComError.h"
#include "platform/Holders.h"
#include "support/TempMachine.h"

namespace apphosttest {

using browse::ElementRef;
using win::WideString;
using ManagerRef = win::ComPtr<win::IAppHostAdminManager>;

// Three sites (the first with an application, a binding and a nested non-collection element, the
// third with a name outside the Basic Multilingual Plane) and two pools.
inline constexpr std::string_view SmallConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<configuration>
  <system.applicationHost>
    <applicationPools>
      <add name="DefaultAppPool" managedRuntimeVersion="v4.0" />
      <add name="Classic" managedPipelineMode="Classic" />
    </applicationPools>
    <sites>
      <site name="Default Web Site" id="1">
        <application path="/">
          <virtualDirectory path="/" physicalPath="C:\inetpub\wwwroot" />
        </application>
        <application path="/shop">
          <virtualDirectory path="/" physicalPath="C:\shop" />
        </application>
        <bindings>
          <binding protocol="http" bindingInformation="*:80:" />
        </bindings>
        <ftpServer>
          <security>
            <ssl controlChannelPolicy="SslAllow" />
          </security>
        </ftpServer>
      </site>
      <site name="Second" id="2" serverAutoStart="false" />
      <site name="Caf&#233; &#x1F600;" id="3000000000" />
    </sites>
  </system.applicationHost>
</configuration>
)";

inline constexpr char16_t SitesSection[] = u"system.applicationHost/sites";
inline constexpr char16_t PoolsSection[] = u"system.applicationHost/applicationPools";

class ConfigHostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `xml` as the applicationHost.config of this test's machine and returns its path.
    std::filesystem::path WriteConfig(std::string_view xml = SmallConfig) {
        return configFile_ = machine_.WriteConfig(xml);
    }
    // The test's own simulated machine, removed after it.
    const testsupport::TempMachine& Machine() const { return machine_; }

    // An admin manager of the host over `configFile`, made without COM's help.
    static ManagerRef HostManager(const std::filesystem::path& configFile);
    // The section of the machine's configuration (the small one unless the test wrote another), asked
    // for directly, not through the layer under test.
    ElementRef Section(const WideString& sectionName = SitesSection);
    // The element at `index` of `parent`'s collection, asked for directly.
    static ElementRef Item(const ElementRef& parent, unsigned index);
    // The site element at `index` of the small configuration.
    ElementRef Site(unsigned index = 0) { return Item(Section(), index); }

private:
    long liveObjectsBefore_ = 0;
    testsupport::TempMachine machine_;
    std::filesystem::path configFile_;  // empty until a configuration is written
};

// The name property's string form of `element`, asked for directly; "<null>" for a null element.
std::u16string NameOf(const ElementRef& element);
// The element's name (get_Name), asked for directly.
std::u16string ElementNameOf(const ElementRef& element);

// Table cases print as their name (bring it in with `using apphosttest::PrintTo;` next to the cases).
template <typename Case>
requires requires(const Case& c) {
    c.what;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// The HRESULT of the _com_error that `call` raises; the test fails when it raises none.
template <typename Call>
win::HRESULT ComErrorOf(Call&& call) {
    try {
        call();
    } catch (const win::_com_error& error) {
        return error.Error();
    }
    ADD_FAILURE() << "no _com_error was raised";
    return win::S_OK;
}

// A text that begins, or ends, with the given one.
MATCHER_P(BeginsWith, prefix, "begins with " + testing::PrintToString(WideString(prefix))) {
    return WideString(arg).starts_with(prefix);
}
MATCHER_P(FinishesWith, suffix, "ends with " + testing::PrintToString(WideString(suffix))) {
    return WideString(arg).ends_with(suffix);
}

// What the host's refusal of an unknown child name leaves in the trail.
WideString NotFound(const WideString& segment);

// Makes `value` a VT_BSTR holding exactly `text` (embedded NULs included).
void SetBstr(win::UniqueVariant& value, std::u16string_view text);

}  // namespace apphosttest
