// The spell slots: the slots a ladder score opens and what each shows, which drops change the
// chosen spells (and are saved), the drop through the pointer handlers, a slot's remove
// button, and the refill before a random match.
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/pointer_event.h"
#include "online/lobby/match_add_spell.h"
#include "tests/online/lobbycards/lobby_cards_fixture.h"

namespace lobby_cards_test {
namespace {

constexpr Item A = Item::LIGHTNING_STORM, B = Item::HEAL, C = Item::RAISE_GOLD, D = Item::RODURIVU_RAIN;

class SpellSlots : public LobbyCards {
protected:
    MatchAddSpell& Spells(std::int32_t score, std::vector<Item> chosen) {
        MatchData::Instance().score = score;
        MatchData::Instance().spells = std::move(chosen);
        return Panel().spellPanel;
    }
    static std::vector<Item> Stored() {
        ArmoryStores::Forget();
        return MatchData::Instance().spells;
    }
    static bool Looks(MatchAddSpell& panel, std::int32_t slot, bool chosen) {
        auto* shown = panel.SlotChild(slot, 0);
        auto* empty = panel.SlotChild(slot, 2);
        return shown && empty && shown->active == chosen && empty->active == !chosen;
    }
};

TEST_F(SpellSlots, TheScoreOpensTheSlotsAndEachShowsItsSpellOrTheEmptyLook) {
    const struct {
        std::int32_t score;
        std::int32_t open;
    } cases[] = {{0, 0}, {499, 0}, {500, 1}, {799, 1}, {900, 2}, {1799, 2}, {1800, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        MatchAddSpell& panel = Spells(c.score, {A, B, C});
        EXPECT_EQ(MatchData::Instance().spellsNum, c.open);
        ASSERT_EQ(panel.items.size(), 3u) << "three slots, open or locked";
        ASSERT_EQ(panel.items[0]->children().size(), 3u);
        for (std::int32_t slot = 0; slot < 3; ++slot) EXPECT_TRUE(Looks(panel, slot, slot < c.open)) << slot;
    }
}

TEST_F(SpellSlots, ADropChangesTheChosenSpellsOnlyWhereASlotAllowsIt) {
    const struct {
        std::int32_t score;
        std::vector<Item> chosen;
        Item dropped;
        std::int32_t onSlot;
        std::vector<Item> after;
    } cases[] = {
        {499, {}, A, 0, {}},              // no open slot
        {900, {A}, B, 1, {A, B}},         // a free open slot: appended
        {900, {A, B}, C, 1, {A, B}},      // open slots full, one still locked
        {900, {A}, A, 1, {A}},            // already chosen
        {1800, {A, B, C}, D, 1, {A, D, C}},  // every slot open and full: replaced where dropped
        {1800, {A, B, C}, B, 0, {A, B, C}},  // already chosen
        {1800, {A}, D, 2, {A, D}},        // a free slot takes it whatever slot it lands on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " dropped on " << c.onSlot);
        MatchAddSpell& panel = Spells(c.score, c.chosen);
        MatchData::Instance().Save();
        std::vector<std::string>& commits = WatchCommits();
        const bool changed = panel.AddSpells(c.dropped, c.onSlot);
        EXPECT_EQ(changed, c.after != c.chosen);
        EXPECT_EQ(commits.empty(), !changed) << "only a change is saved";
        EXPECT_EQ(MatchData::Instance().spells, c.after);
        EXPECT_EQ(Stored(), c.after);
        platform::PrefsDatabase::afterCommit = nullptr;
    }
}

TEST_F(SpellSlots, ADragFromTheChooserLandsInTheSlotUnderThePicture) {
    MatchAddSpell& panel = Spells(1800, {A, B, C});
    ASSERT_EQ(panel.entries.size(), panel.spellBySprits.size());
    MatchSpell* entry = nullptr;
    for (MatchSpell& e : panel.entries)
        if (e.item == D) entry = &e;
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->root, nullptr);
    // Pointer positions are screen pixels (y up); the canvas is 1280 x 720 at scale 1.
    const engine::Vec2 start = entry->root->canvasRect().center();
    const engine::Vec2 middleSlot = panel.items[1]->canvasRect().center();
    engine::ui::PointerEventData e;
    e.position = start;
    ASSERT_TRUE(entry->root->handlers.onBeginDrag);
    entry->root->handlers.onBeginDrag(e);
    EXPECT_TRUE(panel.dragged->active) << "the picture follows the pointer";
    e.position = middleSlot;
    entry->root->handlers.onDrag(e);
    entry->root->handlers.onEndDrag(e);
    EXPECT_FALSE(panel.dragged->active);
    EXPECT_EQ(MatchData::Instance().spells, (std::vector<Item>{A, D, C}));

    // Dropped outside the slot area: nothing.
    entry = &panel.entries[0];
    e.position = entry->root->canvasRect().center();
    entry->root->handlers.onBeginDrag(e);
    e.position = {e.position.x, e.position.y + 200};
    entry->root->handlers.onEndDrag(e);
    EXPECT_EQ(MatchData::Instance().spells, (std::vector<Item>{A, D, C}));
}

TEST_F(SpellSlots, ASlotsRemoveButtonTakesItsSpellOut) {
    MatchAddSpell& panel = Spells(1800, {A, B, C});
    auto* remove = panel.items[1]->findAs<engine::ui::Button>("Chosen/Remove");
    ASSERT_NE(remove, nullptr);
    for (auto& click : remove->onClick) click();
    EXPECT_EQ(MatchData::Instance().spells, (std::vector<Item>{A, C}));
    EXPECT_TRUE(Looks(panel, 2, false)) << "the last slot is free again";
    EXPECT_EQ(Stored(), (std::vector<Item>{A, C}));
}

TEST(RefillMatchSpells, KeepsTheHeldChosenSpellsAndFillsOnlyFreeOpenSlots) {
    const std::vector<Item> order = {D, A, B, C};
    const struct {
        std::vector<Item> chosen;
        std::int32_t open;
        std::vector<Item> held;
        std::vector<Item> after;
    } cases[] = {
        {{B, C}, 2, {A, B, C, D}, {B, C}},     // both still held: kept, nothing added
        {{B, C}, 3, {A, B, C, D}, {B, C, D}},  // one free open slot: the first held in chooser order
        {{B, C}, 3, {C, A}, {C, A}},           // B no longer held: leaves; A fills
        {{B, C, D}, 1, {A, B, C, D}, {B}},     // fewer open slots than chosen
        {{}, 0, {A, B}, {}},
        {{B}, 3, {}, {}},                      // nothing held
    };
    for (const auto& c : cases) EXPECT_EQ(RefillMatchSpells(c.chosen, c.open, order, c.held), c.after);
}

}  // namespace
}  // namespace lobby_cards_test

#include "online/lobby/match_scene.h"
#include "progress/inventory_controller.h"

namespace lobby_cards_test {
namespace {

TEST_F(SpellSlots, TheLobbysRandomMatchKeepsHeldSpellsAndFillsFreeSlotsFromTheInventory) {
    lobby::RegisterLobbyCards();
    ASSERT_TRUE(MatchScene::chooseSpellsBeforeMatch) << "the lobby asks the spell panel before a random match";
    InventoryController::PutGivenItemInInventory(Item::HEAL, 1);
    InventoryController::PutGivenItemInInventory(Item::RAISE_GOLD, 2);
    MatchData::Instance().score = 1800;
    MatchData::Instance().spells = {Item::LIGHTNING_STORM, Item::HEAL};
    MatchScene::chooseSpellsBeforeMatch();
    EXPECT_EQ(MatchData::Instance().spells, (std::vector<Item>{Item::HEAL, Item::RAISE_GOLD}));
    EXPECT_EQ(Stored(), (std::vector<Item>{Item::HEAL, Item::RAISE_GOLD}));
}

}  // namespace
}  // namespace lobby_cards_test
