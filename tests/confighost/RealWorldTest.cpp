// The published configurations of real servers load and list in full.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "support/Paths.h"

namespace hosttest {
namespace {

struct RealWorldCase {
    const char* file;
    std::size_t sites;
    std::size_t pools;
    std::size_t applications;
    std::size_t directories;
    std::size_t bindings;
};

std::ostream& operator<<(std::ostream& out, const RealWorldCase& c) {
    return out << c.file;
}

class RealWorldTest : public HostTest, public ::testing::WithParamInterface<RealWorldCase> {
protected:
    static std::filesystem::path File(const char* name) {
        return std::filesystem::path(testpaths::TestData()) / "realworld" / name;
    }
};

TEST_P(RealWorldTest, ListsEverySiteAndPool) {
    const RealWorldCase& c = GetParam();
    Manager manager = OpenManager(File(c.file));
    const std::vector<Element> sites = Items(Section(manager, SitesSection));
    const std::vector<Element> pools = Items(Section(manager, PoolsSection));
    EXPECT_EQ(sites.size(), c.sites);
    EXPECT_EQ(pools.size(), c.pools);
    std::size_t applications = 0;
    std::size_t directories = 0;
    std::size_t bindings = 0;
    for (const Element& site : sites) {
        EXPECT_EQ(Name(site), u"site");
        bindings += Items(Child(site, u"bindings")).size();
        for (const Element& application : Items(site)) {
            ++applications;
            directories += Items(application).size();
        }
    }
    EXPECT_EQ(applications, c.applications);
    EXPECT_EQ(directories, c.directories);
    EXPECT_EQ(bindings, c.bindings);
    for (const Element& pool : pools) {
        EXPECT_EQ(Name(pool), u"add");
        const std::optional<std::u16string> mode = StringForm(pool, u"managedPipelineMode");
        EXPECT_TRUE(mode == u"Integrated" || mode == u"Classic");
        const std::optional<std::u16string> state = StringForm(pool, u"state");
        EXPECT_TRUE(state == u"Started" || state == u"Stopped");
    }
}

INSTANTIATE_TEST_SUITE_P(Configs, RealWorldTest,
                         ::testing::Values(RealWorldCase{"01-nciocpl-pubslocator-6sites.config", 6, 8, 37, 61, 20},
                                           RealWorldCase{"02-c1982-hosting-3sites.config", 3, 5, 3, 3, 5},
                                           RealWorldCase{"03-hwcconsole.config", 1, 1, 1, 1, 2},
                                           RealWorldCase{"04-skeframework-iisexpress-4sites.config", 4, 7, 4, 4, 6},
                                           RealWorldCase{"05-oa-cjk-sitename-iisexpress.config", 2, 5, 2, 2, 2},
                                           RealWorldCase{"06-supernova-ssl.config", 1, 1, 2, 3, 1}));

class RealWorldDetailTest : public HostTest {};

TEST_F(RealWorldDetailTest, WhatEachConfigurationBrings) {
    const auto file = [](const char* name) {
        return std::filesystem::path(testpaths::TestData()) / "realworld" / name;
    };
    Manager nci = OpenManager(file("01-nciocpl-pubslocator-6sites.config"));
    const Element third = Items(Section(nci, SitesSection)).at(2);
    win::UniqueVariant id;
    ASSERT_EQ(TypedValue(third, u"id", id), win::S_OK);
    EXPECT_EQ(id.Get().vt, win::VT_UI4);
    EXPECT_EQ(id.Get().ulVal, 1563995918u);
    EXPECT_EQ(StringForm(third, u"state"), u"Stopped");
    const Element ncisPool = Items(Section(nci, PoolsSection)).at(1);
    EXPECT_EQ(StringForm(ncisPool, u"managedRuntimeVersion"), u"v1.1");
    EXPECT_EQ(StringForm(ncisPool, u"state"), u"Stopped");

    // A pool without a runtime attribute takes applicationPoolDefaults' one.
    Manager hosting = OpenManager(file("02-c1982-hosting-3sites.config"));
    const Element defaultPool = Items(Section(hosting, PoolsSection)).at(0);
    EXPECT_EQ(StringForm(defaultPool, u"name"), u"DefaultAppPool");
    EXPECT_EQ(StringForm(defaultPool, u"managedRuntimeVersion"), u"v4.0");
    EXPECT_EQ(StringForm(Items(Section(hosting, SitesSection)).at(0), u"state"), u"Stopped");

    Manager cjk = OpenManager(file("05-oa-cjk-sitename-iisexpress.config"));
    const Element oa = Items(Section(cjk, SitesSection)).at(1);
    EXPECT_EQ(StringForm(oa, u"name"), u"OA\u4F01\u4E1A\u529E\u516C\u7CFB\u7EDF");
    EXPECT_EQ(StringForm(Items(oa).at(0), u"applicationPool"), u"Clr4IntegratedAppPool");

    Manager ssl = OpenManager(file("06-supernova-ssl.config"));
    const Element binding = Items(Child(Items(Section(ssl, SitesSection)).at(0), u"bindings")).at(0);
    EXPECT_EQ(StringForm(binding, u"bindingInformation"), u"*:443:*.cosoluce.fr");
    EXPECT_EQ(StringForm(binding, u"certificateHash"), u"");
}

}  // namespace
}  // namespace hosttest
