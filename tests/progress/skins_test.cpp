// The skin store's ownership, purchases and choices against real stores: what is owned,
// what a purchase costs and leaves saved, and what the next start reads back.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/structures/statue_skin.h"
#include "progress/gem_controller.h"
#include "progress/skin_offer.h"
#include "progress/skin_shop_controller.h"
#include "shop_fixture.h"

namespace {

using namespace ardenfall;
using Json = nlohmann::json;

// The kind is stored as the plain number ToInt gives, which Start later uses as the key into
// skinsByUnit. `statue` decides which of the controller's lists the skin joins, so a skin of kind
// STATUE made without it would land among the unit skins.
std::unique_ptr<Skin> MakeSkin(UnitType kind, const std::string& name, bool statue = false) {
    auto skin = std::make_unique<Skin>();
    skin->unitType = ToInt(kind);
    skin->name_ = name;
    skin->isStatueSkin = statue;
    return skin;
}

// The fixture owns the skins and hands the controller raw pointers to them. A test can therefore
// call Start as often as it likes: the controller is filled again with the same Skin objects, and
// comparisons with skins[i].get() stay valid.
class SkinStores : public shop_test::ShopStores {
protected:
    // The order of the list matters twice. Tests refer to skins by position (2 is DefaultArcher, 3
    // archerUndead, 4 giantIce, 7 GlacialStatue), and giantIce stands before DefaultGiant so that
    // the first free giant skin is not the one named Default. Add new skins at the end.
    void SetUp() override {
        ShopStores::SetUp();
        skins.push_back(MakeSkin(UnitType::ZAZEVOVARO, "DefaultZazevovaro"));
        skins.push_back(MakeSkin(UnitType::ZAZEVOVARO, "zazevovaroLeaf"));
        skins.push_back(MakeSkin(UnitType::ARCHER, "DefaultArcher"));
        skins.push_back(MakeSkin(UnitType::ARCHER, "archerUndead"));
        skins.push_back(MakeSkin(UnitType::GIANT, "giantIce"));
        skins.push_back(MakeSkin(UnitType::GIANT, "DefaultGiant"));
        skins.push_back(MakeSkin(UnitType::GIANT, "giantSavage"));
        skins.push_back(MakeSkin(UnitType::STATUE, "GlacialStatue", true));
        // Three helms and one weapon let the attachment test go past both ends of a list; the
        // slots left unfilled serve as the empty ones.
        skins[1]->slot_helm = {"helmA", "helmB", "helmC"};
        skins[1]->slot_weapon = {"swordLeaf"};
        Start();
    }
    // The controller is reset while the skins it points to still exist; the `skins` member is
    // destroyed only after TearDown has returned.
    void TearDown() override {
        SkinShopController::Reset();
        ShopStores::TearDown();
    }
    // A start of the game: the stores read again and the skins loaded (unless `loaded` is false).
    void Start(bool loaded = true) {
        // The reset comes first so that nothing held in memory passes for something read back from
        // the file. With `loaded` false the function returns before the lists and the prices are
        // filled, which leaves a controller that has its record but knows no skins.
        SkinShopController::Reset();
        Restart();
        ShopSaveData::Load();
        auto& c = SkinShopController::Instance();
        if (!loaded) return;
        for (auto& s : skins) {
            // Statue skins go only into their own list. That is why GetUnitSkins(STATUE) is
            // expected to be empty while GetSkins(STATUE) finds GlacialStatue.
            if (s->isStatueSkin)
                c.statueSkins.push_back(s.get());
            else
                c.skinsByUnit[s->unitType].push_back(s.get());
        }
        // The Default skins have no price here and giantIce has a price of 0; the tests expect
        // both sorts to be owned without a purchase.
        c.skinCosts = {{"zazevovaroLeaf", 150}, {"archerUndead", 200}, {"giantIce", 0}, {"giantSavage", 300},
                       {"GlacialStatue", 400}};
    }
    // Fetches the instance on each call, so no test keeps a reference across the reset in Start.
    SkinShopController& Shop() { return SkinShopController::Instance(); }
    // Sets an exact balance whatever was there before: from 250 to 400 it spends 250, then gives
    // 400. For 0 the giving is skipped.
    void SetGems(std::int32_t gems) {
        GemController::SpendGems(GemController::Gems());
        if (gems > 0) GemController::GiveGems(gems);
    }
    // Opens the file a second time instead of asking the live store, so changes not yet committed
    // do not show. Text that is not JSON gives a discarded value rather than an exception.
    Json SavedSkins() {
        auto db = platform::PrefsDatabase::open(file);
        return Json::parse(platform::PreferencesStore(db).getString(SkinShopController::kKey), nullptr, false);
    }
    // The -1 keeps a missing gems field apart from a saved balance of 0.
    std::int32_t SavedGems() { return Saved().value("gems", -1); }

    std::vector<std::unique_ptr<Skin>> skins;
};

// Each row runs the purchase, then starts the game again and judges balance and ownership from
// what was saved. That second start loads the skins even for the rows that bought without them, so
// a false `ownedAfter` there means nothing was recorded, not that the skin was unknown.
TEST_F(SkinStores, PurchasePaysOnlyForWhatItRecords) {
    struct Case {
        const char* what;
        bool loaded;
        std::int32_t gems;
        UnitType kind;
        const char* name;
        bool isFree;
        bool bought;
        std::int32_t gemsAfter;
        bool ownedAfter;
    };
    const Case cases[] = {
        {"exactly the price", true, 150, UnitType::ZAZEVOVARO, "zazevovaroLeaf", false, true, 0, true},
        {"one gem short", true, 149, UnitType::ZAZEVOVARO, "zazevovaroLeaf", false, false, 149, false},
        {"a gift needs no gems", true, 0, UnitType::ARCHER, "archerUndead", true, true, 0, true},
        {"a free skin costs nothing", true, 10, UnitType::GIANT, "giantIce", false, true, 10, true},
        {"a misspelt name", true, 500, UnitType::ARCHER, "archerUndaed", false, false, 500, false},
        {"another kind's skin", true, 500, UnitType::ARCHER, "zazevovaroLeaf", false, false, 500, false},
        {"before the skins are loaded", false, 500, UnitType::ZAZEVOVARO, "zazevovaroLeaf", false, false, 500, false},
        {"a gift before the skins are loaded", false, 0, UnitType::ARCHER, "archerUndead", true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a fresh file the zazevovaroLeaf bought in the first row would already be owned
        // in the second, which expects a refusal at 149 gems.
        Fresh();
        Start(c.loaded);
        SetGems(c.gems);
        EXPECT_EQ(Shop().Purchase(c.kind, c.name, c.isFree), c.bought);
        EXPECT_EQ(GemController::Gems(), c.gemsAfter);
        Start();
        EXPECT_EQ(GemController::Gems(), c.gemsAfter) << "the balance as the next start reads it";
        EXPECT_EQ(Shop().IsPurchased(c.kind, c.name), c.ownedAfter);
        const Json saved = SavedSkins();
        const bool recorded = saved["purchasedSkins"].contains(std::string(to_string(c.kind)));
        // Taking the free giantIce succeeds but adds nothing under purchasedSkins, since its price
        // of 0 already makes it owned. Looking up purchasedSkins in a const Json needs the key to
        // exist; a record with no purchases still carries it as an empty object.
        EXPECT_EQ(recorded, c.bought && std::string(c.name) != "giantIce");
    }
}

// 400 - 150 leaves 250. The second call still answers true, because the skin is owned, but it
// neither charges nor adds a second entry to the list.
TEST_F(SkinStores, BuyingAgainChargesNothing) {
    SetGems(400);
    ASSERT_TRUE(Shop().Purchase(UnitType::ZAZEVOVARO, "zazevovaroLeaf", false));
    ASSERT_EQ(GemController::Gems(), 250);
    EXPECT_TRUE(Shop().Purchase(UnitType::ZAZEVOVARO, "zazevovaroLeaf", false));
    EXPECT_EQ(GemController::Gems(), 250);
    EXPECT_EQ(SavedSkins()["purchasedSkins"]["ZAZEVOVARO"], Json::array({"zazevovaroLeaf"}));
}

TEST_F(SkinStores, APurchaseSavesTheGemsAndTheSkinTogether) {
    SetGems(300);
    ASSERT_TRUE(Shop().Purchase(UnitType::GIANT, "giantSavage", false));
    // Read from the file, as after a crash right after the purchase.
    EXPECT_EQ(SavedGems(), 0);
    // The exact text can be compared because nlohmann::json keeps object keys sorted. It also
    // shows that a purchase puts the skin on: currentSkins names it without any call to SetSkin.
    EXPECT_EQ(SavedSkins().dump(),
              R"({"currentSkins":{"GIANT":"giantSavage"},"purchasedSkins":{"GIANT":["giantSavage"]}})");
    Start();
    EXPECT_EQ(Shop().GetCurrentBaseSkin(UnitType::GIANT)->Name(), "giantSavage");
}

// While an outer OneCommit is alive, the purchase succeeds in memory but its save waits for the
// outer one to end. The inner braces matter: the checks after them run once `outer` has been
// destroyed.
TEST_F(SkinStores, InsideAnotherOperationThePurchaseLandsWithIt) {
    for (bool isFree : {false, true}) {
        SCOPED_TRACE(isFree ? "a gift" : "a purchase");
        Fresh();
        Start();
        SetGems(300);
        {
            // The 300 gems are on file before this point, so still reading 300 inside the block
            // shows that the spending is held back. For the gift the balance never moves, and only
            // the missing GIANT entry tells.
            ShopSaveData::OneCommit outer;
            ASSERT_TRUE(Shop().Purchase(UnitType::GIANT, "giantSavage", isFree));
            // Nothing of it on file before the operation ends.
            EXPECT_EQ(SavedGems(), 300);
            EXPECT_FALSE(SavedSkins()["purchasedSkins"].contains("GIANT"));
        }
        EXPECT_EQ(SavedGems(), isFree ? 300 : 0);
        EXPECT_EQ(SavedSkins()["purchasedSkins"]["GIANT"], Json::array({"giantSavage"}));
    }
}

// "Default" names the empty skin and is owned even with no skins loaded, whereas DefaultArcher
// needs its list. A skin is looked up under the kind asked for, so DefaultArcher is not owned for
// MINION. The loop needs no fresh file because it buys nothing.
TEST_F(SkinStores, OnlyTheEmptySkinFreeSkinsAndBoughtOnesAreOwned) {
    struct Case {
        bool loaded;
        UnitType kind;
        const char* name;
        bool owned;
    };
    const Case cases[] = {
        {true, UnitType::ARCHER, "Default", true},      {true, UnitType::ARCHER, "noSuchSkin", false},
        {true, UnitType::ARCHER, "DefaultArcher", true}, {true, UnitType::ARCHER, "archerUndead", false},
        {true, UnitType::GIANT, "giantIce", true},       {true, UnitType::MINION, "DefaultArcher", false},
        {false, UnitType::ARCHER, "DefaultArcher", false}, {false, UnitType::ARCHER, "Default", true},
    };
    for (const Case& c : cases) {
        Start(c.loaded);
        EXPECT_EQ(Shop().IsPurchased(c.kind, c.name), c.owned) << to_string(c.kind) << " " << c.name;
    }
    Start();
    EXPECT_TRUE(Shop().IsPurchased(Shop().None()));
    EXPECT_FALSE(Shop().IsPurchased(nullptr));
    EXPECT_TRUE(Shop().IsPurchased(skins[2].get()));
    EXPECT_FALSE(Shop().IsPurchased(skins[3].get()));
}

TEST_F(SkinStores, OnlyAnOwnedSkinCanBeChosen) {
    // A valid choice is saved first, so the comparison below would notice a refused call that
    // cleared or replaced it.
    ASSERT_TRUE(Shop().SetSkin(UnitType::ARCHER, "DefaultArcher"));
    const std::string before = SavedSkins().dump();
    EXPECT_FALSE(Shop().SetSkin(UnitType::ARCHER, "noSuchSkin"));
    EXPECT_FALSE(Shop().SetSkin(UnitType::ARCHER, "archerUndead")) << "not bought";
    EXPECT_EQ(SavedSkins().dump(), before);
    EXPECT_EQ(Shop().GetCurrentSkin(UnitType::ARCHER), skins[2].get());
}

// The getter writes: with no stored choice it takes the first free skin in list order and saves
// it. Where nothing is free, as for STATUE with its one skin at 400, or where there are no skins,
// it returns the empty skin and stores nothing.
TEST_F(SkinStores, WithoutAChoiceTheFirstFreeSkinIsChosenAndSaved) {
    EXPECT_EQ(Shop().GetCurrentBaseSkin(UnitType::GIANT), skins[4].get()) << "giantIce costs 0 and comes first";
    EXPECT_EQ(SavedSkins()["currentSkins"]["GIANT"], "giantIce");
    EXPECT_EQ(Shop().GetCurrentBaseSkin(UnitType::STATUE), Shop().None()) << "no free statue skin";
    EXPECT_EQ(Shop().GetCurrentBaseSkin(UnitType::MINION), Shop().None());
    EXPECT_FALSE(SavedSkins()["currentSkins"].contains("STATUE"));
    // A stored choice that is no longer among the skins: the empty skin, nothing repaired.
    Shop().skinSaveData.currentSkinForEachUnit[ToInt(UnitType::ZAZEVOVARO)] = "retiredSkin";
    EXPECT_EQ(Shop().GetCurrentBaseSkin(UnitType::ZAZEVOVARO), Shop().None());
    EXPECT_FALSE(SavedSkins()["currentSkins"].contains("ZAZEVOVARO"));
}

// Loading skips the unknown kind WIZARD and reads the malformed GIANT entry as an empty list, but
// leaves the file alone. The next save writes the whole record from memory, so that is when WIZARD
// disappears and GIANT becomes [].
TEST_F(SkinStores, TheRecordReadsBackAndDropsKindsItDoesNotKnow) {
    plain->setString(SkinShopController::kKey,
                     R"({"currentSkins":{"ARCHER":"archerUndead","WIZARD":"x"},)"
                     R"("purchasedSkins":{"ARCHER":["archerUndead"],"WIZARD":["x"],"GIANT":"notAList"}})");
    // The hand-written record has to reach the file, because Start reads the stores again.
    ASSERT_TRUE(GamePrefs::saveAll().ok());
    Start();
    EXPECT_TRUE(Shop().IsPurchased(UnitType::ARCHER, "archerUndead"));
    EXPECT_EQ(Shop().GetCurrentSkin(UnitType::ARCHER), skins[3].get());
    EXPECT_EQ(SavedSkins()["currentSkins"]["WIZARD"], "x") << "a read writes nothing back";
    ASSERT_TRUE(Shop().SetSkin(UnitType::ARCHER, "DefaultArcher"));
    EXPECT_EQ(SavedSkins().dump(), R"({"currentSkins":{"ARCHER":"DefaultArcher"},)"
                                   R"("purchasedSkins":{"ARCHER":["archerUndead"],"GIANT":[]}})");
}

TEST_F(SkinStores, AMissingRecordIsWrittenEmpty) {
    Fresh();
    Start();
    EXPECT_EQ(SavedSkins().dump(), R"({"currentSkins":{},"purchasedSkins":{}})");
}

// The text breaks off inside a string, so it cannot be parsed. It is kept under the key with
// "_broken" added, and the purchase then saves a new record under the usual key without touching
// that copy.
TEST_F(SkinStores, AnUnreadableRecordIsKeptAsideNotWrittenOver) {
    const std::string broken = R"({"currentSkins":{"ARCHER":"archerUnd)";
    plain->setString(SkinShopController::kKey, broken);
    ASSERT_TRUE(GamePrefs::saveAll().ok());
    Start();
    SetGems(200);
    ASSERT_TRUE(Shop().Purchase(UnitType::ARCHER, "archerUndead", false));
    auto db = platform::PrefsDatabase::open(file);
    EXPECT_EQ(platform::PreferencesStore(db).getString(std::string(SkinShopController::kKey) + "_broken"), broken);
    EXPECT_EQ(SavedSkins()["purchasedSkins"]["ARCHER"], Json::array({"archerUndead"}));
}

// Levels outside the list are clamped: with three helms, level 5 gives the last and -3 the first.
// An empty string means a known slot with no piece, nullopt that there is no such slot. For a name
// that is no skin of the kind, Arrow1 still gives an empty string, while shield and helm give
// nullopt.
TEST_F(SkinStores, AttachmentsFollowTheUpgradeLevel) {
    struct Case {
        UnitType kind;
        const char* skin;
        const char* slot;
        std::int32_t level;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {UnitType::ZAZEVOVARO, "zazevovaroLeaf", "helm", 5, "helmC"},
        {UnitType::ZAZEVOVARO, "zazevovaroLeaf", "helm", 0, "helmA"},
        {UnitType::ZAZEVOVARO, "zazevovaroLeaf", "helm", -3, "helmA"},
        {UnitType::ZAZEVOVARO, "zazevovaroLeaf", "weapon", 2, "swordLeaf"},
        {UnitType::ZAZEVOVARO, "zazevovaroLeaf", "bag", 1, ""},
        {UnitType::ZAZEVOVARO, "zazevovaroLeaf", "cape", 1, std::nullopt},
        {UnitType::ZAZEVOVARO, "noSuchSkin", "Arrow1", 1, ""},
        {UnitType::ZAZEVOVARO, "noSuchSkin", "shield", 1, std::nullopt},
        {UnitType::DORURURU, "zazevovaroLeaf", "helm", 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shop().GetAttachment(c.kind, c.skin, c.slot, c.level), c.expected)
            << c.skin << " " << c.slot << " " << c.level;
}

TEST_F(SkinStores, TheStatueListStandsForTheStatue) {
    ASSERT_NE(Shop().GetSkins(UnitType::STATUE), nullptr);
    EXPECT_EQ(Shop().GetSkins(UnitType::STATUE)->front()->Name(), "GlacialStatue");
    EXPECT_TRUE(Shop().GetUnitSkins(UnitType::STATUE).empty());
    EXPECT_EQ(Shop().GetUnitSkins(UnitType::GIANT).size(), 3u);
    EXPECT_TRUE(Shop().GetUnitSkins(UnitType::MINION).empty());
    SetGems(400);
    // This overload takes the skin itself, so the kind comes from the skin. The statue skin
    // becomes the base choice for STATUE, but GetCurrentSkin still answers with the empty skin.
    EXPECT_TRUE(Shop().Purchase(skins[7].get(), false));
    EXPECT_EQ(GemController::Gems(), 0);
    EXPECT_EQ(Shop().GetCurrentBaseSkin(UnitType::STATUE), skins[7].get());
    EXPECT_EQ(Shop().GetCurrentSkin(UnitType::STATUE), Shop().None()) << "never a unit skin";
}

// The family follows from a word in the title, and the words need not match the type's name:
// Savage gives FUR and Vamp gives PURPLE. With two known words FUR wins over ICE, and a title with
// none of them, or an empty one, gives DEFAULT.
TEST(SkinTitles, TheLookFamilyComesFromTheTitle) {
    using T = SkinOffer::SkinTypes;
    const std::pair<const char*, T> cases[] = {
        {"", T::DEFAULT},           {"Savage Giant", T::FUR},      {"Ice Archer", T::ICE},
        {"Lava Sword", T::LAVA},    {"Vamp Spear", T::PURPLE},     {"Undead Archer", T::Undead},
        {"Leaf Miner", T::LEAF},    {"Voltaic Mage", T::VOLTAIC},  {"Fur with Ice", T::FUR},
        {"Golden", T::DEFAULT},
    };
    for (const auto& [title, type] : cases) EXPECT_EQ(SkinOffer::GetSkinType(title), type) << title;
}

}  // namespace

namespace {

TEST(StatueSkinTexts, ChineseTitlesAndBonusLinesFollowTheEnglishTitle) {
    using ardenfall::StatueSkin;
    // One golden skin serves all rows, which shows that the Chinese title and bonus line depend on
    // the title passed in and not on the skin's flags. In English the title comes back unchanged
    // and the bonus line is the stored description.
    StatueSkin golden;
    golden.hasGoldDropOffBonus = true;
    golden.hasGoldenUnitsBonus = true;
    golden.statueColorBonusDescription = "More gold";
    const struct {
        const char* title;
        const char* chineseTitle;
        const char* chineseBonus;
    } cases[] = {
        {"Golden Raruzeze Statue", "赤金矛士", "矿石额外增加10%"},
        {"Glacial Zazevovaro Statue", "冰封剑士", "减速雕像附近的敌人"},
        {"Blazing Giant Statue", "烈焰巨人", "烧伤雕像附近的敌人"},
        {"Old Statue", "神像", "雕像生命值增加25%"},
        {"Golden Swords of the King", "赤金剑魂", "矿石额外增加10%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(golden.GetStatueTitle(c.title, false), c.title);
        EXPECT_EQ(golden.GetStatueTitle(c.title, true), c.chineseTitle);
        EXPECT_EQ(golden.GetStatueSkinBonusDesc(c.title, false), "More gold");
        EXPECT_EQ(golden.GetStatueSkinBonusDesc(c.title, true), c.chineseBonus);
    }
    // This text does come from the flags, one line for each of the two set here. A skin with
    // neither flag has an empty text, and its Chinese description falls back to a fixed word.
    EXPECT_EQ(golden.GetStatueSkinProertyDesc(), "使用黄金矛士/箭士魔法时,会自动再召唤1个. \n矿石自动增加10%. ");
    EXPECT_EQ(golden.GetStatueDesc("Gold", false), "Gold");
    EXPECT_EQ(golden.GetStatueDesc("Gold", true), golden.GetStatueSkinProertyDesc());
    EXPECT_EQ(StatueSkin().GetStatueDesc("Plain", true), "经典");
    EXPECT_EQ(StatueSkin().GetStatueSkinProertyDesc(), "");
}

}  // namespace
