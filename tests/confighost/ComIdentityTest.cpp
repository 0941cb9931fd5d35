// COM identity and lifetime: QueryInterface, reference counts, the slots the agent never calls.
#include <gtest/gtest.h>

#include "HostTestSupport.h"

namespace hosttest {
namespace {

const win::IID* const AllInterfaces[] = {&win::IID_IUnknown, &win::IID_IAppHostAdminManager, &win::IID_IAppHostElement,
                                         &win::IID_IAppHostElementCollection, &win::IID_IAppHostProperty};

class ComIdentityTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        config_ = std::make_unique<TempConfig>(ConfigXml(R"(<site name="s" id="1"/>)"));
        manager_ = OpenManager(config_->Path());
        sites_ = Section(manager_, SitesSection);
        ASSERT_EQ(sites_->get_Collection(collection_.Put()), win::S_OK);
        ASSERT_EQ(GetProperty(Items(sites_).at(0), u"id", property_), win::S_OK);
    }
    void TearDown() override {
        property_ = nullptr;
        collection_ = nullptr;
        sites_ = nullptr;
        manager_ = nullptr;
        HostTest::TearDown();
    }

    std::unique_ptr<TempConfig> config_;
    Manager manager_;
    Element sites_;
    win::ComPtr<win::IAppHostElementCollection> collection_;
    win::ComPtr<win::IAppHostProperty> property_;
};

TEST_F(ComIdentityTest, QueryInterfaceAnswersIUnknownAndTheObjectsOwnInterface) {
    const std::pair<win::IUnknown*, const win::IID*> objects[] = {
        {manager_.Get(), &win::IID_IAppHostAdminManager},
        {sites_.Get(), &win::IID_IAppHostElement},
        {collection_.Get(), &win::IID_IAppHostElementCollection},
        {property_.Get(), &win::IID_IAppHostProperty},
    };
    for (const auto& [object, own] : objects) {
        for (const win::IID* iid : AllInterfaces) {
            const bool answered = iid == own || iid == &win::IID_IUnknown;
            void* out = reinterpret_cast<void*>(1);
            EXPECT_EQ(object->QueryInterface(*iid, &out), answered ? win::S_OK : win::E_NOINTERFACE);
            if (!answered) {
                EXPECT_EQ(out, nullptr);
                continue;
            }
            EXPECT_EQ(out, static_cast<void*>(object));
            static_cast<win::IUnknown*>(out)->Release();
        }
        EXPECT_EQ(object->QueryInterface(*own, nullptr), win::E_POINTER);
    }
}

TEST_F(ComIdentityTest, ReferenceCountsAndLiveObjects) {
    const long live = confighost::LiveObjectCount();
    EXPECT_EQ(live, 4);
    EXPECT_EQ(sites_->AddRef(), 2u);
    EXPECT_EQ(sites_->Release(), 1u);
    Element copy = sites_;
    sites_ = nullptr;
    EXPECT_EQ(confighost::LiveObjectCount(), live);
    copy = nullptr;
    EXPECT_EQ(confighost::LiveObjectCount(), live - 1);
}

TEST_F(ComIdentityTest, CreateAdminManagerAnswersOnlyTheManagerInterface) {
    for (const win::IID* iid : AllInterfaces) {
        void* out = reinterpret_cast<void*>(1);
        const bool answered = iid == &win::IID_IAppHostAdminManager || iid == &win::IID_IUnknown;
        EXPECT_EQ(confighost::CreateAdminManager(config_->Path(), *iid, &out),
                  answered ? win::S_OK : win::E_NOINTERFACE);
        EXPECT_EQ(out != nullptr, answered);
        if (out) static_cast<win::IUnknown*>(out)->Release();
    }
    EXPECT_EQ(confighost::CreateAdminManager(config_->Path(), win::IID_IAppHostAdminManager, nullptr), win::E_POINTER);
    EXPECT_EQ(confighost::LiveObjectCount(), 4);
}

TEST_F(ComIdentityTest, MethodsTheAgentNeverCallsAreNotImplemented) {
    win::UniqueBstr text = Bstr(u"x");
    win::VARIANT value{};
    win::VARIANT out{};
    win::IAppHostConfigManager* configManager = nullptr;
    win::IAppHostPropertyCollection* properties = nullptr;
    win::IAppHostChildElementCollection* children = nullptr;
    win::IAppHostElementSchema* elementSchema = nullptr;
    win::IAppHostMethodCollection* methods = nullptr;
    win::IAppHostElement* element = nullptr;
    win::IAppHostCollectionSchema* collectionSchema = nullptr;
    win::IAppHostPropertyException* exception = nullptr;
    win::IAppHostPropertySchema* propertySchema = nullptr;
    const win::HRESULT answers[] = {
        manager_->GetMetadata(text.Get(), &out),
        manager_->SetMetadata(text.Get(), value),
        manager_->get_ConfigManager(&configManager),
        sites_->get_Properties(&properties),
        sites_->get_ChildElements(&children),
        sites_->GetMetadata(text.Get(), &out),
        sites_->SetMetadata(text.Get(), value),
        sites_->get_Schema(&elementSchema),
        sites_->Clear(),
        sites_->get_Methods(&methods),
        collection_->AddElement(sites_.Get(), 0),
        collection_->DeleteElement(value),
        collection_->Clear(),
        collection_->CreateNewElement(text.Get(), &element),
        collection_->get_Schema(&collectionSchema),
        property_->put_Value(value),
        property_->Clear(),
        property_->get_Exception(&exception),
        property_->GetMetadata(text.Get(), &out),
        property_->SetMetadata(text.Get(), value),
        property_->get_Schema(&propertySchema),
    };
    for (win::HRESULT answer : answers) EXPECT_EQ(answer, win::E_NOTIMPL);
    // Nothing changed: the collection still lists its one item.
    EXPECT_EQ(Items(sites_).size(), 1u);
}

}  // namespace
}  // namespace hosttest
