#pragma once
// The online spell panel: a chooser with one entry per spell of the store, and the row of
// spell slots the ladder score opens (MatchData::spellsNum of MatchData::spellsMax). A spell
// dragged from the chooser onto the slot area goes into a free open slot, or, with every slot
// open and full, replaces the one it is dropped on; a slot's button takes its spell out. The
// chosen spells are MatchData::spells, saved at every change. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/match/item_type.h"
#include "engine/render/color.h"
#include "engine/render/vec2.h"
#include "engine/ui/widget_tree.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
struct PointerEventData;
}  // namespace engine::ui

namespace ardenfall::lobby {

class MatchAddSpell;

// A spell of the store and its picture (the shape art's name and its plain colour).
struct SpellBySprit {
    Item item = Item::LIGHTNING_STORM;
    std::string sprite;
    engine::Color color = engine::Color::white();
    std::string title;
};

// One chooser entry, or the button of a slot (its `index` is then the slot).
class MatchSpell {
public:
    engine::ui::Image* spell = nullptr;
    std::int32_t index = 0;
    MatchAddSpell* matchAddSpell = nullptr;
    bool canDrag = true;
    Item item = Item::LIGHTNING_STORM;
    engine::ui::Widget* root = nullptr;
    engine::Vec2 beginPos;       // the dragged picture's anchored position at the start
    engine::Vec2 beginMousePos;  // the pointer (screen pixels) at the start

    void BeginDrag(const engine::ui::PointerEventData& event);
    void Drag(const engine::ui::PointerEventData& event);
    void EndDrag(const engine::ui::PointerEventData& event);
    // A slot's button: takes the slot's spell out.
    void RemoveSpell();

    // Where the dragged picture would be (canvas units) for a pointer at `pointer`.
    engine::Rect DraggedRect(engine::Vec2 pointer) const;

private:
    engine::Rect beginRect_;
    float unitsPerPixel_ = 1;
};

class MatchAddSpell {
public:
    std::vector<SpellBySprit> spellBySprits;
    engine::ui::WidgetTree chooseSpell;  // a chooser entry
    engine::ui::WidgetTree item;         // a slot: children Chosen, Frame, Empty
    engine::ui::Widget* chooser = nullptr;
    engine::ui::Widget* slotRow = nullptr;
    engine::ui::Widget* DropSpell = nullptr;
    engine::ui::Image* dragged = nullptr;  // the picture that follows the pointer
    std::vector<engine::ui::Widget*> items;
    std::vector<MatchSpell> entries;
    std::vector<MatchSpell> slotButtons;
    std::vector<engine::ui::Widget*> closes;

    // Binds the panel's widgets under `root` (Chooser, Slots, and Dragged unless it is set) and makes
    // the entries and slots; the paths of the lacking widgets are returned.
    std::vector<std::string> Build(engine::ui::Widget& root);
    void CreateChooseSpells();
    void CreateSpells();
    // Each slot shows its chosen spell, or the empty look when it is locked or free.
    void ResetSpells();
    void Open();
    void Close();
    // The drop of `spell` onto slot `index`; whether the chosen list changed (then saved).
    bool AddSpells(Item spell, std::int32_t index);
    // The slot under a dropped picture whose centre is at canvas x `x`.
    std::int32_t SlotAt(float x) const;
    // Whether a dragged picture at `picture` lies over the drop area.
    bool OverDrop(const engine::Rect& picture) const;
    // The entry of `spell` in the chooser's list.
    const SpellBySprit* Find(Item spell) const;

    // What a slot shows: its spell, or none for the empty or locked look.
    std::optional<Item> SlotShows(std::int32_t slot) const;
    engine::ui::Widget* SlotChild(std::int32_t slot, int child) const;

private:
    // Rebinds every entry's and slot button's handlers (their vectors may have moved).
    void Wire();
};

// Before a random match: the chosen spells the player still holds stay in their order, and
// the open slots left free are filled with other held spells in chooser order. A spell the
// player no longer holds leaves its slot. Returns the new list (not saved).
std::vector<Item> RefillMatchSpells(const std::vector<Item>& chosen, std::int32_t openSlots,
                                    const std::vector<Item>& chooserOrder, const std::vector<Item>& held);

}  // namespace ardenfall::lobby
