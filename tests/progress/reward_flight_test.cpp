// The displayed gem and item counts and the reward flights that bring them up to the
// stored values: how many gems fly and what each is worth, where the pieces land, that a
// gift is shown once however its display was raised, and that flights run on real time.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/loot_box_data.h"
#include "tests/progress/flight_fixture.h"

using namespace ardenfall;

namespace {

TEST(GemPlan, CountAndWorthOfTheFlyingGems) {
    struct Case {
        std::int32_t from, to, count;
        float worth;
    };
    const Case cases[] = {
        {0, 50, 50, 1.0f},                // small gifts: one gem per gem
        {0, 99, 99, 1.0f},                // the last one-per-gem amount
        {0, 100, 32, 3.125f},             // a second's worth plus a little
        {40, 80, 40, 1.0f},               // counted from the start, not from 0
        {0, 24000, 450, 24000.0f / 450},  // 15 s at 30 per second
        {100, 100, 0, 1.0f},              // nothing to show
        {100, 40, 0, 1.0f},               // a loss flies nothing
    };
    for (const Case& c : cases) {
        const reward_flight::GemPlan plan = reward_flight::PlanGems(c.from, c.to, 30.0f);
        EXPECT_EQ(plan.count, c.count) << c.from << " -> " << c.to;
        EXPECT_FLOAT_EQ(plan.worth, c.worth) << c.from << " -> " << c.to;
        if (plan.count > 0) {
            EXPECT_FLOAT_EQ(plan.count * plan.worth, static_cast<float>(c.to - c.from));
        }
    }
}

TEST(FlightPath, BurstThenSuckInEndingOnThePad) {
    const engine::Vec3 start{0, 0, 0}, ease{30, 40, 0}, pad{330, 440, 0};
    EXPECT_EQ(reward_flight::BurstPosition(start, ease, 0.0f), start);
    EXPECT_EQ(reward_flight::BurstPosition(start, ease, reward_flight::kSuckKickIn), ease);
    // 500 px away: 1.67 s clamps to 1.5; near counters take at least 0.5 s.
    EXPECT_FLOAT_EQ(reward_flight::SuckDuration(ease, pad), 1.5f);
    EXPECT_FLOAT_EQ(reward_flight::SuckDuration(ease, ease), 0.5f);
    EXPECT_EQ(reward_flight::SuckPosition(ease, pad, reward_flight::kSuckKickIn), ease);
    const engine::Vec3 end = reward_flight::SuckPosition(ease, pad, reward_flight::kSuckKickIn + 1.5f);
    EXPECT_LT((end - pad).length(), 0.01f);
}

class Flights : public flight_test::FlightWorld {
protected:
    void SetUp() override {
        FlightWorld::SetUp();
        ShopPresenter::GemsLanded += [this](float landed) { shopCounter += landed; };
        GemRewardEffect::GemsGainedText += [this](std::int32_t text) { gainedText.push_back(text); };
    }
    void TearDown() override {
        ItemRewardEffect::ItemButtonPosition = nullptr;
        GemRewardEffect::GemsGainedText.clear();
        FlightWorld::TearDown();
    }
    template <class Effect>
    std::size_t InFlight() {
        return Live<Effect>();
    }
    template <class Effect>
    bool Land() {
        return RunUntilGone<Effect>();
    }
    void GiveGems(std::int32_t amount) { ASSERT_TRUE(GemController::GiveGems(amount)); }

    float shopCounter = 0.0f;
    std::vector<std::int32_t> gainedText;
};

TEST_F(Flights, AGiftWithFlightCountsTheDisplayUpToTheBalance) {
    GiveGems(100);
    ShopPresenter::SyncGems();
    Pad("gemsLandingPad", {60, 40, 0});
    ASSERT_TRUE(GemController::GiveGems(100, "Gems", true));
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 100.0f);  // trails until gems land
    // Hidden 0.4 s, out for 1.1 s, in for at least 0.5 s; the last leaves after about 1 s.
    driver.runFor(2.5f);
    EXPECT_GT(ShopPresenter::GemsToDisplay(), 100.0f);
    EXPECT_LT(ShopPresenter::GemsToDisplay(), 200.0f);
    ASSERT_TRUE(Land<GemRewardEffect>());
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 200.0f);
    EXPECT_FLOAT_EQ(shopCounter, 100.0f);
    EXPECT_EQ(gainedText, std::vector<std::int32_t>{200});
    EXPECT_EQ(InFlight<GemRewardEffectGem>(), 0u);
}

// A level reward and a doubled reward raise the display with the gift and then fly for show:
// the counters still end on the balance, and the gained-gems text on the flight's end.
TEST_F(Flights, AGiftIsShownOnceWhenItsDisplayAlreadyJumped) {
    struct Case {
        const char* name;
        std::int32_t gift, flightFrom, flightTo;
        bool displayJumped;
    };
    const Case cases[] = {
        {"level reward, display jumped", 20, 0, 20, true},
        {"level reward, display trailing", 20, 0, 20, false},
        {"doubled reward", 40, 40, 80, true},
    };
    Pad("gemsLandingPad", {-150, 80, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiveGems(100);
        ShopPresenter::SyncGems();
        shopCounter = 0.0f;
        gainedText.clear();
        const std::int32_t before = GemController::Gems();
        GiveGems(c.gift);  // a gift without its own flight raises the display at once
        if (!c.displayJumped) ShopPresenter::IncrementGemsToDisplay(static_cast<float>(-c.gift));
        ShopAnimations::GiveGemsAnimation(nullptr, c.flightFrom, c.flightTo);
        ASSERT_TRUE(Land<GemRewardEffect>());
        EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), static_cast<float>(before + c.gift));
        EXPECT_FLOAT_EQ(shopCounter, c.displayJumped ? 0.0f : static_cast<float>(c.gift));
        EXPECT_EQ(gainedText, std::vector<std::int32_t>{c.flightTo});
    }
}

TEST_F(Flights, FlightsRunOnRealTimeAndSkipOverlongFrames) {
    world.time().setTimeScale(0.0f);  // a paused battle
    Pad("itemsLandingPad", {120, -60, 0});
    ASSERT_TRUE(InventoryController::GiveItem(Item::HEAL, 1));
    ShopAnimations::GiveItemAnimation(Item::HEAL, 1);
    ASSERT_EQ(InFlight<ItemRewardEffect>(), 1u);
    world.step(5.0f);  // the first frame after a scene load
    world.step(5.0f);
    EXPECT_EQ(InFlight<ItemRewardEffect>(), 1u);
    EXPECT_TRUE(Land<ItemRewardEffect>());
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::HEAL), 1);
}

TEST_F(Flights, ABoughtItemFliesAtOnceAndTwiceAsFast) {
    Pad("itemsLandingPad", {0, 0, 0});
    ASSERT_TRUE(InventoryController::GiveItem(Item::HEAL, 1));
    ShopAnimations::ShowBoughtItem(Item::HEAL);
    ShopAnimations::GiveItemAnimation(Item::HEAL, 1);
    auto flights = world.findObjectsOfType<ItemRewardEffect>(true);
    ASSERT_EQ(flights.size(), 2u);
    // Burst and suck-in take at least 1.6 s at normal speed, and half that bought.
    driver.runFor(1.4f);
    EXPECT_EQ(InFlight<ItemRewardEffect>(), 1u);
    EXPECT_TRUE(Land<ItemRewardEffect>());
}

TEST_F(Flights, ItemFlightsSyncTheDisplayedCountAndTellTheItemBar) {
    std::vector<Item> shown;
    ShopPresenter::InventoryIncrementShown += [&](Item item) { shown.push_back(item); };
    Pad("gemsLandingPad", {300, 300, 0});
    ASSERT_TRUE(InventoryController::GiveItem(Item::ZAZEVOVARO_RAGE, 3, true));
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::ZAZEVOVARO_RAGE), 3);
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::ZAZEVOVARO_RAGE), 0);
    EXPECT_EQ(InFlight<ItemRewardEffect>(), 3u);
    ASSERT_TRUE(Land<ItemRewardEffect>());
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::ZAZEVOVARO_RAGE), 3);
    EXPECT_EQ(shown, std::vector<Item>(3, Item::ZAZEVOVARO_RAGE));
    ShopAnimations::GiveItemAnimation(Item::HEAL, 0);
    EXPECT_EQ(InFlight<ItemRewardEffect>(), 0u);
}

TEST_F(Flights, ItemsLandOnTheirCounterTheItemBarOrTheGemCounter) {
    struct Case {
        const char* name;
        bool itemsPad, gemsPad, barButton;
        engine::Vec3 landing;
    };
    const Case cases[] = {
        {"item counter", true, true, false, {10, 20, 0}},
        {"gem counter stands in", false, true, false, {-30, 40, 0}},
        {"no counter: the origin", false, false, false, {0, 0, 0}},
        {"the battle's item button wins", true, true, true, {77, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Object*> pads;
        if (c.itemsPad) pads.push_back(&Pad("itemsLandingPad", {10, 20, 0}));
        if (c.gemsPad) pads.push_back(&Pad("gemsLandingPad", {-30, 40, 0}));
        ItemRewardEffect::ItemButtonPosition = [&](Item) -> std::optional<engine::Vec3> {
            if (c.barButton) return engine::Vec3{77, 5, 0};
            return std::nullopt;
        };
        auto& effect = world.createObject("flight").addComponent<ItemRewardEffect>();
        effect.Init(Item::HEAL, 0.0f, true);
        EXPECT_EQ(effect.itemsLandingPad, c.landing);
        engine::Object::destroyImmediate(&effect.gameObject());
        for (engine::Object* pad : pads) engine::Object::destroyImmediate(pad);
    }
}

TEST_F(Flights, ASceneChangeMidFlightLeavesTheDisplayOnTheBalance) {
    Pad("gemsLandingPad", {400, 400, 0});
    GiveGems(24000);
    ShopAnimations::GiveGemsAnimation(nullptr, 0, 24000);
    driver.runFor(2.0f);
    ShopPresenter::SyncAllDisplayNumbersOnSceneChange();
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 24000.0f);
    ASSERT_TRUE(Land<GemRewardEffect>());  // the gems still in the air add nothing more
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 24000.0f);
}

TEST_F(Flights, CommonSpritesFlyAndLandWithoutTouchingTheCounts) {
    shop.CommonSprites = {"upgradeicon"};
    ShopAnimations::GiveCommonSpriteAnimation("upgradeicon", 2);
    ShopAnimations::GiveCommonSpriteAnimation("nosuchsprite", 1);
    const auto flights = world.findObjectsOfType<CommonRewardEffect>(true);
    ASSERT_EQ(flights.size(), 3u);
    EXPECT_EQ(flights[0]->sprite, "upgradeicon");
    EXPECT_EQ(flights[2]->sprite, "");
    EXPECT_TRUE(Land<CommonRewardEffect>());
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 0.0f);
    EXPECT_TRUE(ShopPresenter::InventoryToDisplay().empty());
}

TEST_F(Flights, WithoutATemplateNothingFliesAndNothingIsLost) {
    ShopAnimations::source = [](const std::string&) { return engine::TemplateRef(); };
    GiveGems(30);
    ShopAnimations::GiveGemsAnimation(nullptr, 0, 30);
    ShopAnimations::GiveItemAnimation(Item::HEAL, 3);
    AwardStarsPopup::Init(4, 2);
    AwardedChestPopup::AwardedChest(false);
    driver.run(5);
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(AwardStarsPopup::instance, nullptr);
    ShopPresenter::SyncAllDisplayNumbersOnSceneChange();
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 30.0f);
}

TEST_F(Flights, DisplayedItemCounts) {
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::TESLA), 0);  // never given
    ShopPresenter::IncrementItemToDisplay(Item::TESLA, 2);
    ShopPresenter::IncrementItemToDisplay(Item::TESLA, 1);
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::TESLA), 3);
    ShopPresenter::SyncItem("TESLA");  // none stored
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::TESLA), 0);
    ASSERT_TRUE(InventoryController::GiveItem(Item::HEAL, 4, true));  // the display waits for the flights
    GiveGems(70);
    ShopPresenter::SyncAllDisplayNumbersOnSceneChange();  // gems only
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 70.0f);
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::HEAL), 0);
    ShopPresenter::SyncItem(Item::HEAL);
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::HEAL), 4);
}

}  // namespace

namespace {

// Each gem and item operation moves the shown counts as its flights (or their absence) say,
// and after the flights the counts are the balance: one raise per gift.
TEST_F(Flights, EveryGemAndItemOperationEndsWithTheShownCountsOnTheStoredOnes) {
    Pad("gemsLandingPad", {-90, 60, 0});
    Pad("itemsLandingPad", {90, 60, 0});
    ASSERT_TRUE(GemController::GiveGems(100));
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), 100.0f) << "no flight: at once";

    // A level reward raises the counter with the gift and flies for show.
    const std::int32_t reward = GemController::GenerateGems(GameType::CAMPAIGN, 1, 500, Difficulty::NORMAL, true);
    ASSERT_GT(reward, 0);
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), static_cast<float>(100 + reward));
    EXPECT_EQ(InFlight<GemRewardEffect>(), 1u);
    ASSERT_TRUE(Land<GemRewardEffect>());
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), static_cast<float>(GemController::Gems()));

    ASSERT_TRUE(GemController::SpendGems(30));
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), static_cast<float>(GemController::Gems()));

    // A bought item flies at once; its count shows when it lands.
    ASSERT_TRUE(InventoryController::BuyItem(Item::HEAL, false));
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), static_cast<float>(GemController::Gems()));
    ASSERT_EQ(InFlight<ItemRewardEffect>(), 1u);
    ASSERT_TRUE(Land<ItemRewardEffect>());
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::HEAL), 1);

    ASSERT_TRUE(InventoryController::GiveItem(Item::HEAL, 2));
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::HEAL), 3);
    ASSERT_TRUE(InventoryController::ConsumeItem(Item::HEAL));
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::HEAL), 2);

    // The next start shows what the record holds before anything flies.
    const std::int32_t gems = GemController::Gems();
    Restart();
    ShopPresenter::Reset();
    ShopSaveData::Load();
    EXPECT_FLOAT_EQ(ShopPresenter::GemsToDisplay(), static_cast<float>(gems));
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::HEAL), 2);
}

// Star chests reach the inventory with their flights; the shown count follows them.
TEST_F(Flights, StarChestsFlyIntoTheItemCounter) {
    Pad("itemsLandingPad", {40, -40, 0});
    LootBoxData::Reset();
    LootBoxData::playSound = [](const std::string&) {};
    LootBoxData::AwardStars(45);
    EXPECT_EQ(InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX), 2);
    EXPECT_EQ(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::BASIC_LOOT_BOX), 0);
    ASSERT_TRUE(driver.runUntil(
        [] { return ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::BASIC_LOOT_BOX) == 2; }, 60 * 20));
    LootBoxData::Reset();
}

}  // namespace
