// Records of the store side that do not read are kept aside at each start, each unreadable
// text under a name of its own: a second one never writes over the first.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "progress/iap.h"
#include "progress/loot_box_data.h"
#include "progress/shop_data.h"
#include "tests/progress/shop_fixture.h"
#include "tests/support/log_capture.h"

namespace shop_test {
namespace {

class BrokenRecords : public ShopStores {
protected:
    // The store's logger, made here, writes to the process's capture like every other.
    void SetUp() override {
        test::LogCapture();
        ShopStores::SetUp();
    }
    void TearDown() override {
        LootBoxData::Reset();
        InAppBilling::Reset();
        ShopStores::TearDown();
    }
};

TEST_F(BrokenRecords, ASecondUnreadableTextNeverWritesOverTheFirst) {
    struct Record {
        const char* key;
        bool sealed;  // the gem record: its sealed copy is the one read
        std::function<void()> read;
    };
    const Record records[] = {
        {ShopSaveData::kKey, true, [] { ShopSaveData::Load(); }},
        {LootBoxData::kKey, false,
         [] {
             LootBoxData::Reset();
             LootBoxData::Load();
         }},
        {InAppBilling::kOrdersKey, false,
         [] {
             InAppBilling::Reset();
             InAppBilling::Orders();
         }},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.key);
        Fresh();
        const std::string texts[] = {"{\"cut off\": 1", "{\"cut off\": 2"};
        for (const std::string& text : texts) {
            plain->setString(r.key, text);
            if (r.sealed) sealed->setString(r.key, text);
            ASSERT_TRUE(GamePrefs::saveAll().ok());
            Restart();
            r.read();
            EXPECT_FALSE(plain->getString(r.key).rfind("{\"cut off\"", 0) == 0) << "the unreadable text is not kept in place";
        }
        Restart();
        const std::string key = r.key;
        EXPECT_EQ(plain->getString(key + "_broken"), texts[0]);
        EXPECT_EQ(plain->getString(key + "_broken1"), texts[1]);
        if (r.sealed) {
            auto kept = [&](const std::string& name) {
                auto text = sealed->openKeptAside(name);
                return text.ok() ? text.value() : std::string("<does not open>");
            };
            EXPECT_EQ(kept(key + "_broken"), texts[0]);
            EXPECT_EQ(kept(key + "_broken1"), texts[1]);
        }
    }
}

}  // namespace
}  // namespace shop_test
