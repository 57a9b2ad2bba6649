// The summoning, gold and training spells cast as a player casts them: a tap on the card of
// the game's spell bar, with the shipped spell templates, offline and in a loop-back match.
// The tap takes one item, the card holds the spell, and the spell does its work.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/mines.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "progress/shop_data.h"
#include "spell_cache_fixture.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::HeadlessBattle;

namespace {

class Store : public ProgressPort {
public:
    std::vector<ItemData> items;
    std::map<Item, std::int32_t> counts;

    std::vector<ItemData> StoreItems() const override { return items; }
    std::int32_t NumberOfItemToDisplay(Item item) const override {
        // Looks up without inserting, so an item that was never stocked shows as 0.
        auto it = counts.find(item);
        return it == counts.end() ? 0 : it->second;
    }
    bool ConsumeItem(Item item) override {
        auto it = counts.find(item);
        // An unknown or used-up item is refused, so a count cannot fall below zero: from 2, two
        // calls succeed and the third returns false.
        if (it == counts.end() || it->second <= 0) return false;
        --it->second;
        return true;
    }
    void GiveItem(Item item, std::int32_t count, bool) override { counts[item] += count; }
    bool HasAChaosItem() const override { return false; }
};

class Online3 : public OnlinePort {
public:
    // Equal to the number of items that the fixture stocks.
    std::int32_t SpellsMax() const override { return 3; }
};

class NoTransport : public MatchTransport {
public:
    // Sent frames go nowhere, so a match command takes effect only through the loop-back switched
    // on in SetUp.
    void SendFrame(const std::vector<std::string>&) override {}
    GameMode RoomGameMode() const override { return GameMode::MATCH_PLAYER; }
};

struct BarCase {
    const char* name;
    BattleMode mode;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

class BarCastTest : public ::testing::TestWithParam<BarCase> {
protected:
    void SetUp() override {
        const BattleMode mode = GetParam().mode;
        battle = std::make_unique<HeadlessBattle>(mode, 5, 2);
        // An empty script leaves the taps as the source of the casts.
        battle->script.commands.clear();
        MatchManager::instance().isDebug = mode == BattleMode::Match;  // sent commands loop back
        // Saved once the battle exists and before the stubs go in, so TearDown brings back what
        // was installed at this point.
        saved = {&Progress(), &Online(), &Transport()};
        InstallProgressPort(&store);
        InstallOnlinePort(&online);
        InstallMatchTransport(&transport);
        for (Item item : kItems) {
            ItemData d;
            d.item = item;
            d.isInGameSpell = true;
            store.items.push_back(d);
            // Two of each: the first tap takes one, and the one left over shows that a second tap
            // is refused for another reason than empty stock.
            store.counts[item] = 2;
        }
        shipped = testing_support::ReadShippedSpells();
        cache = std::make_unique<testing_support::SpellCacheScope>(battle->world(), shipped.templates);
        mines = std::make_unique<testing_support::MineMakerScope>(battle->controller);
        bar = testing_support::ReadSpellTemplate(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/hud/SpellBar.template",
                                                 nullptr);
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown.
        ASSERT_TRUE(bar);
        inventory = engine::Object::instantiate(*bar).getComponent<HudInventory>();
        ASSERT_NE(inventory, nullptr);
        // A step of zero seconds starts the bar without moving battle time. The store is already
        // filled by then.
        battle->world().step(0.0f);  // the bar starts
    }
    void TearDown() override {
        // Taken down in reverse order: the mine maker and the spell cache were made from the
        // battle's controller and world, so they go before the battle does.
        mines.reset();
        cache.reset();
        // The saved pointers are filled only after the battle was built; without one they are null
        // and must not be installed.
        if (battle) {
            InstallProgressPort(saved.progress);
            InstallOnlinePort(saved.online);
            InstallMatchTransport(saved.transport);
        }
        battle.reset();
    }
    void Tap(Item item) {
        InventoryCard* card = inventory->CardOf(item);
        ASSERT_NE(card, nullptr) << static_cast<int>(item);
        // Runs the handlers directly, with no pointer input involved. A missing card ends just
        // this call, not the calling test.
        for (auto& click : card->button->onClick) click();
    }
    void Logic() {
        ardenfall::BattleOutcome out;
        battle->Step(out);
        // The zero-length world step lets engine objects follow the logic step without adding time
        // of their own.
        battle->world().step(0.0f);
    }

    static constexpr Item kItems[] = {Item::TRAINING_HASTE, Item::THE_ANCIENT_GIANT, Item::RAISE_GOLD};

    // Borrowed pointers, null until SetUp fills them.
    struct Saved {
        ProgressPort* progress;
        OnlinePort* online;
        MatchTransport* transport;
    } saved{};
    Store store;
    Online3 online;
    NoTransport transport;
    std::unique_ptr<HeadlessBattle> battle;
    // Declared before the cache that is built from its templates, so it outlives the cache.
    testing_support::ShippedSpells shipped;
    std::unique_ptr<testing_support::SpellCacheScope> cache;
    std::unique_ptr<testing_support::MineMakerScope> mines;
    engine::TemplateRef bar;
    HudInventory* inventory = nullptr;
};

TEST_P(BarCastTest, ATapCastsTheSpellOfTheCard) {
    Team& side = *battle->friendly;
    // Counted before the taps, so the checks below do not depend on how many units and mines the
    // battle starts with.
    const std::size_t units = side.units.size();
    const std::size_t mineCount = battle->controller->Mines()->mines.size();
    for (Item item : kItems) Tap(item);
    // All three cards are tapped before the first step, so the spells have to run side by side.
    for (int i = 0; i < 3; ++i) Logic();
    for (Item item : kItems) {
        EXPECT_EQ(store.counts[item], 1) << static_cast<int>(item);
        Spell* spell = side.GetSpell(item);
        ASSERT_NE(spell, nullptr) << static_cast<int>(item);
        // The card must point to the very spell object that the side holds, not merely to one of
        // the same kind.
        EXPECT_EQ(inventory->CardOf(item)->GetAttachedSpell(), spell) << static_cast<int>(item);
    }
    // Three casts together add exactly one unit and one mine, so a spell cast twice would show
    // here.
    EXPECT_EQ(side.units.size(), units + 1) << "the giant leader";
    EXPECT_EQ(side.units.back()->prefabType, UnitType::GIANT_LEADER);
    EXPECT_EQ(battle->controller->Mines()->mines.size(), mineCount + 1);
    // A second tap while the spells run takes nothing.
    for (Item item : kItems) Tap(item);
    Logic();
    for (Item item : kItems) EXPECT_EQ(store.counts[item], 1) << static_cast<int>(item);
}

// The case names become part of the test names, which GoogleTest limits to letters, digits and
// underscores, hence "LoopBackMatch" in one word.
INSTANTIATE_TEST_SUITE_P(Modes, BarCastTest,
                         ::testing::Values(BarCase{"Offline", BattleMode::Offline},
                                           BarCase{"LoopBackMatch", BattleMode::Match}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
