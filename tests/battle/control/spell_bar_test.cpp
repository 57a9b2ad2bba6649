// The spell bar: its cards by store data and inventory, the cooldown fill, and what a tap
// does offline and in a match, including the taps that must take nothing from the
// inventory (a cooling or pending card, an item without a spell template, an empty
// inventory, a battle already won).
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/hud/endless_ghouls_sign_post.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "battle/kinds/spells/marker_spell.h"
#include "battle/kinds/spells/spell_catalogue.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/shop_data.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::HeadlessBattle;

namespace {

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

engine::TemplateRef LoadTemplate(const std::string& path) {
    auto parsed = engine::Template::parse(ReadAsset(path), path);
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? *parsed : nullptr;
}

// The store and the inventory, recorded.
class FakeStore : public ProgressPort {
public:
    std::vector<ItemData> items;
    std::map<Item, std::int32_t> counts;
    int consumed = 0;
    int given = 0;

    std::vector<ItemData> StoreItems() const override { return items; }
    std::int32_t NumberOfItemToDisplay(Item item) const override {
        auto it = counts.find(item);
        return it == counts.end() ? 0 : it->second;
    }
    bool ConsumeItem(Item item) override {
        auto it = counts.find(item);
        if (it == counts.end() || it->second <= 0) return false;
        --it->second;
        ++consumed;
        return true;
    }
    void GiveItem(Item item, std::int32_t count, bool) override {
        counts[item] += count;
        given += count;
    }
    bool HasAChaosItem() const override {
        for (const ItemData& d : items)
            if (d.raceType == RaceType::CHAOS && NumberOfItemToDisplay(d.item) > 0) return true;
        return false;
    }
};

class FakeOnline : public OnlinePort {
public:
    std::int32_t spellsMax = 3;
    std::int32_t SpellsMax() const override { return spellsMax; }
};

class RecordingTransport : public MatchTransport {
public:
    std::vector<std::string> frames;
    GameMode gameMode = GameMode::MATCH_PLAYER;
    void SendFrame(const std::vector<std::string>& texts) override {
        frames.insert(frames.end(), texts.begin(), texts.end());
    }
    GameMode RoomGameMode() const override { return gameMode; }
};

ItemData Entry(Item item, RaceType race = RaceType::ORDER, bool evenIfNone = false, bool inGame = true) {
    ItemData d;
    d.item = item;
    d.raceType = race;
    d.showEvenIfHaveNone = evenIfNone;
    d.isInGameSpell = inGame;
    return d;
}

// A battle with the spell bar of the game's template, the recording store and a spell
// template per item asked for (the harmless marker spell under that item, two seconds).
class SpellBarTest : public ::testing::Test {
protected:
    void Start(BattleMode mode, std::vector<Item> templates, bool loopBack = true) {
        battle = std::make_unique<HeadlessBattle>(mode, 5, 2);
        battle->script.commands.clear();
        MatchManager::instance().isDebug = mode == BattleMode::Match && loopBack;
        savedProgress = &Progress();
        savedOnline = &Online();
        savedTransport = &Transport();
        InstallProgressPort(&store);
        InstallOnlinePort(&online);
        InstallMatchTransport(&transport);
        HudInventory::interfaceSound = [this](const std::string& s) { sounds.push_back(s); };

        engine::Object& cacheObject = battle->world().createObject("AssetCache");
        cacheObject.setActive(false);  // a started cache would load the catalog
        cache = &cacheObject.addComponent<AssetCache>();
        cache->spellsLoaded = true;
        AssetCache::_instance = cache;
        for (Item item : templates) {
            auto t = LoadTemplate("templates/spells/MarkerSpell.template");
            ASSERT_TRUE(t);
            const_cast<engine::Object&>(t->root()).getComponent<MarkerSpell>()->item = item;
            cache->_spells.push_back(&const_cast<engine::Object&>(t->root()));
            spellTemplates.push_back(t);
        }
        auto bar = LoadTemplate("templates/hud/SpellBar.template");
        ASSERT_TRUE(bar);
        inventory = engine::Object::instantiate(*bar).getComponent<HudInventory>();
        ASSERT_NE(inventory, nullptr);
        battle->world().step(0.0f);  // the bar starts
        ASSERT_EQ(HudInventory::Instance, inventory);
    }
    void TearDown() override {
        HudInventory::interfaceSound = nullptr;
        if (AssetCache::_instance == cache) AssetCache::_instance = nullptr;
        if (battle) {
            InstallProgressPort(savedProgress);
            InstallOnlinePort(savedOnline);
            InstallMatchTransport(savedTransport);
        }
        battle.reset();
    }

    InventoryCard& Card(Item item) {
        InventoryCard* card = inventory->CardOf(item);
        EXPECT_NE(card, nullptr) << static_cast<int>(item);
        return *card;
    }
    void Tap(Item item) {
        for (auto& click : Card(item).button->onClick) click();
    }
    // One engine frame (offline 1/60 s of battle).
    void Frame() { battle->world().step(1.0f / 60.0f); }
    // One logic frame of the match (offline three engine frames).
    void Logic() {
        ardenfall::BattleOutcome out;
        battle->Step(out);
        battle->world().step(0.0f);  // the bar's own frame
    }
    std::vector<Item> Cards() const {
        std::vector<Item> out;
        for (const auto& [item, card] : inventory->ItemToButtons) out.push_back(item);
        return out;
    }
    bool Shown(Item item) { return Card(item).button->activeInHierarchy() || Card(item).button->active; }
    int Errors() const {
        int n = 0;
        for (const auto& s : sounds) n += s == "Error" ? 1 : 0;
        return n;
    }
    std::string ShopState() const {
        return inventory->shopButtonAnimator ? inventory->shopButtonAnimator->currentState() : "";
    }

    FakeStore store;
    FakeOnline online;
    RecordingTransport transport;
    std::vector<std::string> sounds;
    std::unique_ptr<HeadlessBattle> battle;
    std::vector<engine::TemplateRef> spellTemplates;
    AssetCache* cache = nullptr;
    HudInventory* inventory = nullptr;
    ProgressPort* savedProgress = nullptr;
    OnlinePort* savedOnline = nullptr;
    MatchTransport* savedTransport = nullptr;
};

// Offline with 3 heals: a tap casts at once, the count shows 2 and the card its cooldown;
// taps while it cools take nothing; once the spell is over the card casts again.
TEST_F(SpellBarTest, OfflineTapCastsAtOnceAndTheCoolingCardIgnoresTaps) {
    store.items = {Entry(Item::HEAL)};
    store.counts[Item::HEAL] = 3;
    Start(BattleMode::Offline, {Item::HEAL});
    ASSERT_EQ(Cards(), std::vector<Item>{Item::HEAL});
    EXPECT_EQ(Card(Item::HEAL).count->text, "3");

    Tap(Item::HEAL);
    EXPECT_EQ(store.counts[Item::HEAL], 2);
    EXPECT_EQ(Card(Item::HEAL).count->text, "2");
    Spell* heal = battle->friendly->GetSpell(Item::HEAL);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(Card(Item::HEAL).GetAttachedSpell(), heal);
    for (int i = 0; i < 30; ++i) Frame();
    const float fill = Card(Item::HEAL).cooldownImage->fillAmount;
    EXPECT_GT(fill, 0.5f);
    EXPECT_LT(fill, 1.0f);
    EXPECT_TRUE(Card(Item::HEAL).activated->active);
    EXPECT_TRUE(Card(Item::HEAL).IsActivated());

    Tap(Item::HEAL);
    EXPECT_EQ(store.counts[Item::HEAL], 2) << "a cooling card takes nothing";
    EXPECT_EQ(Errors(), 0);

    for (int i = 0; i < 120 && battle->friendly->IsSpellActive(Item::HEAL); ++i) Frame();
    Frame();
    EXPECT_FALSE(battle->friendly->IsSpellActive(Item::HEAL));
    EXPECT_FALSE(Card(Item::HEAL).IsActivated());
    Tap(Item::HEAL);
    EXPECT_EQ(store.counts[Item::HEAL], 1);
    EXPECT_NE(battle->friendly->GetSpell(Item::HEAL), nullptr);
}

// Which cards show: in-battle spells only, by race row, while the player has some or the
// store keeps the card anyway; a tap on an empty one blinks the shop button.
TEST_F(SpellBarTest, CardsFollowTheStoreFlagsAndAnEmptyCardBlinksTheShop) {
    store.items = {Entry(Item::HEAL, RaceType::ORDER, true), Entry(Item::RAISE_GOLD),
                   Entry(Item::SUMMON_TUL, RaceType::CHAOS), Entry(Item::TESLA, RaceType::ORDER, true, false),
                   Entry(Item::LIGHTNING_STORM)};
    store.counts = {{Item::HEAL, 0}, {Item::RAISE_GOLD, 0}, {Item::SUMMON_TUL, 2}, {Item::TESLA, 5},
                    {Item::LIGHTNING_STORM, 1}};
    Start(BattleMode::Offline, {Item::HEAL, Item::RAISE_GOLD, Item::SUMMON_TUL, Item::LIGHTNING_STORM});
    // Order row first, then chaos, each in store order.
    EXPECT_EQ(Cards(), (std::vector<Item>{Item::HEAL, Item::RAISE_GOLD, Item::TESLA, Item::LIGHTNING_STORM,
                                          Item::SUMMON_TUL}));
    struct Case {
        Item item;
        bool shown;
    };
    for (const Case& c : {Case{Item::HEAL, true}, Case{Item::RAISE_GOLD, false}, Case{Item::TESLA, false},
                          Case{Item::LIGHTNING_STORM, true}, Case{Item::SUMMON_TUL, true}})
        EXPECT_EQ(Card(c.item).button->active, c.shown) << static_cast<int>(c.item);
    EXPECT_EQ(Card(Item::HEAL).count->text, "0");
    EXPECT_EQ(Card(Item::SUMMON_TUL).button->parent()->name, "ChaosItems");
    // The template cards stay hidden; the new ones stand before them.
    auto* orderRow = Card(Item::HEAL).button->parent();
    EXPECT_FALSE(orderRow->children().back()->active);
    EXPECT_EQ(orderRow->children().back()->name, "Card");

    ASSERT_NE(inventory->shopButtonAnimator, nullptr);
    EXPECT_NE(ShopState(), "Blink");
    Tap(Item::HEAL);
    EXPECT_EQ(ShopState(), "Blink");
    EXPECT_EQ(Errors(), 1);
    EXPECT_FALSE(battle->friendly->IsSpellActive(Item::HEAL));

    // Opening the bar shows the chaos band only while a chaos item is held.
    inventory->ShowInventory();
    EXPECT_TRUE(inventory->IsOpen());
    EXPECT_TRUE(inventory->Canvas()->canvas().find("Inventer/ChaosBand")->active);
    EXPECT_TRUE(inventory->animator->GetBool("IsVisible"));
    EXPECT_EQ(sounds.back(), "open-spells");
    inventory->HideInventory();
    store.counts[Item::SUMMON_TUL] = 0;
    inventory->ShowInventory();
    EXPECT_FALSE(inventory->Canvas()->canvas().find("Inventer/ChaosBand")->active);
}

struct BoundCase {
    const char* name;
    GameMode gameMode;
    std::int32_t spellsMax;
    std::vector<Item> cards;
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class SpellBarBoundTest : public SpellBarTest, public ::testing::WithParamInterface<BoundCase> {};

// Online the bar offers the head of the store's list, counted over both rows; a room made
// over the publisher WebSocket offers every spell.
TEST_P(SpellBarBoundTest, OnlineCardsAreTheHeadOfTheStoreList) {
    const BoundCase& c = GetParam();
    store.items = {Entry(Item::HEAL), Entry(Item::SUMMON_TUL, RaceType::CHAOS), Entry(Item::RAISE_GOLD),
                   Entry(Item::LIGHTNING_STORM), Entry(Item::SUMMON_POUNCER, RaceType::CHAOS)};
    for (const ItemData& d : store.items) store.counts[d.item] = 4;
    transport.gameMode = c.gameMode;
    online.spellsMax = c.spellsMax;
    Start(BattleMode::Match, {});
    EXPECT_EQ(Cards(), c.cards);
    for (Item item : c.cards) EXPECT_TRUE(Card(item).button->active) << static_cast<int>(item);
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, SpellBarBoundTest,
    ::testing::Values(BoundCase{"ThreeOfTheStore", GameMode::MATCH_PLAYER, 3,
                                {Item::HEAL, Item::RAISE_GOLD, Item::SUMMON_TUL}},
                      BoundCase{"TwoOfTheStore", GameMode::MATCH_PLAYER, 2, {Item::HEAL, Item::SUMMON_TUL}},
                      BoundCase{"WebSocketRoomTakesAll", GameMode::WEBSOCKET_CREATE_ROOM, 2,
                                {Item::HEAL, Item::RAISE_GOLD, Item::LIGHTNING_STORM, Item::SUMMON_TUL,
                                 Item::SUMMON_POUNCER}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedTapCase {
    const char* name;
    BattleMode mode;
    bool won;          // a side has won
    bool noTemplate;   // no spell template serves the item
    int errors;
};

void PrintTo(const RefusedTapCase& c, std::ostream* os) { *os << c.name; }

class SpellBarRefusedTapTest : public SpellBarTest, public ::testing::WithParamInterface<RefusedTapCase> {};

// Taps that cannot cast keep the item and send nothing: after a win silently; for an item
// no spell template serves with "Error" (the item used to be taken and lost).
TEST_P(SpellBarRefusedTapTest, KeepTheItemAndSendNothing) {
    const RefusedTapCase& c = GetParam();
    store.items = {Entry(Item::HEAL)};
    store.counts[Item::HEAL] = 1;
    Start(c.mode, c.noTemplate ? std::vector<Item>{} : std::vector<Item>{Item::HEAL}, false);
    if (c.won) battle->battle().WinningTeam = battle->friendly.get();
    Tap(Item::HEAL);
    Logic();
    EXPECT_EQ(store.counts[Item::HEAL], 1);
    EXPECT_EQ(Card(Item::HEAL).count->text, "1");
    EXPECT_EQ(Errors(), c.errors);
    EXPECT_TRUE(transport.frames.empty());
    EXPECT_FALSE(battle->friendly->IsSpellActive(Item::HEAL));
    battle->battle().WinningTeam = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Taps, SpellBarRefusedTapTest,
    ::testing::Values(RefusedTapCase{"AfterAWinOffline", BattleMode::Offline, true, false, 0},
                      RefusedTapCase{"AfterAWinInAMatch", BattleMode::Match, true, false, 0},
                      RefusedTapCase{"NoTemplateOffline", BattleMode::Offline, false, true, 1},
                      RefusedTapCase{"NoTemplateInAMatch", BattleMode::Match, false, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// In a match the tap sends {"HandType":2,"SpellType":item,"Team":teamId} and the spell
// comes with its frame, on the card too.
TEST_F(SpellBarTest, InAMatchTheTapSendsTheSpellCommand) {
    store.items = {Entry(Item::HEAL)};
    store.counts[Item::HEAL] = 2;
    Start(BattleMode::Match, {Item::HEAL}, false);
    Tap(Item::HEAL);
    ASSERT_EQ(transport.frames.size(), 1u);
    const auto sent = nlohmann::json::parse(transport.frames[0]);
    EXPECT_EQ(sent["HandType"], 2);
    EXPECT_EQ(sent["SpellType"], static_cast<int>(Item::HEAL));
    EXPECT_EQ(sent["Team"], MatchManager::instance().teamId);
    EXPECT_EQ(store.counts[Item::HEAL], 1);
    EXPECT_EQ(battle->friendly->GetSpell(Item::HEAL), nullptr);
}

// Loop-back: two taps on the gold rush card in two rendered frames before the next logic
// frame take one item and make one spell, which stays the side's spell for its whole
// duration. A second command that still reaches the battle is refused on every device and
// its item given back.
TEST_F(SpellBarTest, TwoQuickTapsInAMatchCastOnce) {
    store.items = {Entry(Item::MINER_GOLD_RUSH)};
    store.counts[Item::MINER_GOLD_RUSH] = 3;
    Start(BattleMode::Match, {Item::MINER_GOLD_RUSH});
    // The side needs a living miner to take the gold rush.
    battle->friendly->QueueUnit(UnitType::MINER, false, 1);
    for (int i = 0; i < 400 && battle->friendly->NumberOfUnitsOfType(UnitType::MINER, 1) == 0; ++i) Logic();
    ASSERT_GT(battle->friendly->NumberOfUnitsOfType(UnitType::MINER, 1), 0);

    Tap(Item::MINER_GOLD_RUSH);
    battle->world().step(0.0f);
    Tap(Item::MINER_GOLD_RUSH);
    EXPECT_EQ(store.consumed, 1);
    EXPECT_EQ(store.counts[Item::MINER_GOLD_RUSH], 2);
    Logic();
    Spell* rush = battle->friendly->GetSpell(Item::MINER_GOLD_RUSH);
    ASSERT_NE(rush, nullptr);
    EXPECT_EQ(Card(Item::MINER_GOLD_RUSH).GetAttachedSpell(), rush);
    EXPECT_EQ(MatchHandle::spells().size(), 1u);
    const float castAt = rush->_castTime;

    // A second command despite the card: refused, the item comes back.
    BattleCommands::UseSpell(static_cast<std::int32_t>(Item::MINER_GOLD_RUSH));
    Logic();
    EXPECT_EQ(MatchHandle::spells().size(), 1u);
    EXPECT_EQ(store.counts[Item::MINER_GOLD_RUSH], 3);
    EXPECT_EQ(battle->friendly->GetSpell(Item::MINER_GOLD_RUSH), rush);

    while (battle->friendly->IsSpellActive(Item::MINER_GOLD_RUSH) && MatchHandle::time() - castAt < 5.0f) Logic();
    EXPECT_GE(MatchHandle::time() - castAt, 2.0f) << "active for the spell's whole duration";
    EXPECT_FALSE(battle->friendly->IsSpellActive(Item::MINER_GOLD_RUSH));
}

// The store data names every spell item once, with its race and picture; the bar casts
// all but the four spells cast at a chosen point or by a level.
TEST(SpellStoreData, EverySpellItemHasItsFlagsRaceAndPicture) {
    auto shop = LoadTemplate("templates/ShopData.template");
    ASSERT_TRUE(shop);
    const ShopData* data = shop->root().getComponent<ShopData>();
    ASSERT_NE(data, nullptr);
    const std::vector<Item> notOnTheBar = {Item::ACID_RAIN, Item::TESLA, Item::SNOW_STORM, Item::SHIED};
    const std::vector<Item> chaos = {Item::SUMMON_DEAD_THROWER, Item::SUMMON_POUNCER, Item::SUMMON_STONE_GIANT,
                                     Item::SUMMON_TUL, Item::ACID_RAIN};
    auto among = [](const std::vector<Item>& list, Item item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    for (const SpellCatalogueEntry& spell : SpellCatalogue()) {
        const ItemData* d = data->GetItemData(spell.item);
        ASSERT_NE(d, nullptr) << static_cast<int>(spell.item);
        EXPECT_EQ(d->isInGameSpell, !among(notOnTheBar, spell.item)) << static_cast<int>(spell.item);
        EXPECT_EQ(d->raceType, among(chaos, spell.item) ? RaceType::CHAOS : RaceType::ORDER)
            << static_cast<int>(spell.item);
        EXPECT_FALSE(d->image.empty());
        EXPECT_GT(d->color.a, 0.0f);
    }
    ASSERT_NE(data->GetItemData(Item::BASIC_LOOT_BOX), nullptr);
    EXPECT_FALSE(data->GetItemData(Item::BASIC_LOOT_BOX)->isInGameSpell);
    EXPECT_TRUE(data->GetItemData(Item::HEAL)->showEvenIfHaveNone);
    EXPECT_FALSE(data->GetItemData(Item::SUMMON_TUL)->showEvenIfHaveNone);
}

// The battle scene carries the bar: its object names the template by address.
TEST(SpellBarInTheBattleScene, TheSceneObjectNamesTheBarTemplate) {
    const auto scene = nlohmann::json::parse(ReadAsset("scenes/Game.scene"));
    std::string address;
    for (const auto& o : scene["objects"])
        if (o.value("name", "") == "SpellBar") address = o.value("template", "");
    ASSERT_EQ(AA::ConvertAssetPath(address), "Assets/Resources_moved/hud/SpellBar.template");
    auto bar = LoadTemplate("templates/hud/SpellBar.template");
    ASSERT_TRUE(bar);
    EXPECT_NE(bar->root().getComponent<HudInventory>(), nullptr);
    EXPECT_NE(bar->root().getComponent<engine::ui::CanvasComponent>(), nullptr);
}

TEST(EndlessGhoulsSignPost, IsAMarkerComponentOfTheScenes) {
    EXPECT_NE(engine::ComponentRegistry::instance().find("EndlessGhoulsSignPost"), nullptr);
    EXPECT_NE(engine::ComponentRegistry::instance().find("HudInventory"), nullptr);
}

}  // namespace
