/*
 * Lets the player build the list MatchData::spells by dragging, and redraws the slot row from it.
 * Build binds the widgets, makes the entries and slots and ends with ResetSpells, which needs the
 * slots to exist. A drag then runs BeginDrag, Drag and EndDrag on an entry, and EndDrag passes a
 * hit to AddSpells. AddSpells and RemoveSpell both edit the profile's list, call ResetSpells and
 * save, so the widgets only mirror that list. The handlers capture the panel's address, so the
 * panel must stay in place once Build has run.
 */
#include "online/lobby/match_add_spell.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/profile/match_data.h"

namespace ardenfall::lobby {

namespace {

// Accepts null, so callers can pass on the result of a failed widget lookup unchecked.
void Show(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

// All four tests are strict, so rectangles that merely touch do not overlap: spans 0 to 10 and 10
// to 20 fail on 10 > 10.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.xMax() && a.xMax() > b.x && a.y < b.yMax() && a.yMax() > b.y;
}

bool Chosen(const std::vector<Item>& spells, Item spell) {
    return std::find(spells.begin(), spells.end(), spell) != spells.end();
}

// Used right after instantiate to get at the new widget, which relies on it being added as the
// parent's last child.
engine::ui::Widget* LastChild(engine::ui::Widget& parent) {
    return parent.children().empty() ? nullptr : parent.children().back().get();
}

// The first picture found on the widget or below it.
engine::ui::Image* FirstImage(engine::ui::Widget* w) {
    if (!w) return nullptr;
    // The widget itself is tested before its children, and each child's subtree is searched fully
    // before the next child.
    if (auto* image = dynamic_cast<engine::ui::Image*>(w)) return image;
    for (const auto& child : w->children())
        if (auto* found = FirstImage(child.get())) return found;
    return nullptr;
}

}  // namespace

// --- a chooser entry

engine::Rect MatchSpell::DraggedRect(engine::Vec2 pointer) const {
    // Screen pixels and canvas units both grow upwards.
    engine::Rect r = beginRect_;
    // The pointer's travel is in pixels and is scaled to canvas units: a left edge at 100, a
    // pointer going from 300 to 340 and a scale of 0.5 give 120.
    r.x += (pointer.x - beginMousePos.x) * unitsPerPixel_;
    r.y += (pointer.y - beginMousePos.y) * unitsPerPixel_;
    return r;
}

void MatchSpell::BeginDrag(const engine::ui::PointerEventData& event) {
    if (!canDrag || !matchAddSpell || !root) return;
    MatchAddSpell& panel = *matchAddSpell;
    // The start values are stored before the check for a picture, because EndDrag works out the
    // drop from them even when the panel has no picture to show.
    beginMousePos = event.position;
    unitsPerPixel_ = event.canvasUnitsPerPixel;
    beginRect_ = root->canvasRect();
    engine::ui::Image* picture = panel.dragged;
    if (!picture) return;
    if (index >= 0 && static_cast<std::size_t>(index) < panel.spellBySprits.size())
        picture->color = panel.spellBySprits[static_cast<std::size_t>(index)].color;
    // The picture hangs from the canvas's lower-left corner, at the entry's place.
    picture->rect.anchoredPosition = beginRect_.center();
    beginPos = picture->rect.anchoredPosition;
    picture->active = true;
}

void MatchSpell::Drag(const engine::ui::PointerEventData& event) {
    if (!canDrag || !matchAddSpell || !matchAddSpell->dragged) return;
    // The position is computed from the start of the drag each time, not added to the last one, so
    // rounding errors don't build up over many events.
    matchAddSpell->dragged->rect.anchoredPosition = {beginPos.x + (event.position.x - beginMousePos.x) * unitsPerPixel_,
                                                     beginPos.y + (event.position.y - beginMousePos.y) * unitsPerPixel_};
}

void MatchSpell::EndDrag(const engine::ui::PointerEventData& event) {
    if (!canDrag || !matchAddSpell) return;
    MatchAddSpell& panel = *matchAddSpell;
    const engine::Rect picture = DraggedRect(event.position);
    // Any overlap of the picture with the drop area counts as a hit, while the slot is picked by
    // the picture's centre alone. The picture is hidden afterwards whether or not the drop changed
    // anything.
    if (panel.OverDrop(picture)) panel.AddSpells(item, panel.SlotAt(picture.center().x));
    Show(panel.dragged, false);
}

// The slot number is also the position in the chosen list. Erasing closes the gap, so later spells
// move one slot down: taking slot 1 out of {A, B, C} leaves C in slot 1. A slot beyond the list's
// end does nothing.
void MatchSpell::RemoveSpell() {
    std::vector<Item>& spells = MatchData::Instance().spells;
    if (index < 0 || static_cast<std::size_t>(index) >= spells.size()) return;
    spells.erase(spells.begin() + index);
    if (matchAddSpell) matchAddSpell->ResetSpells();
    MatchData::Instance().Save();
}

// --- the panel

std::vector<std::string> MatchAddSpell::Build(engine::ui::Widget& root) {
    std::vector<std::string> lacking;
    chooser = root.find("Chooser");
    slotRow = root.find("Slots");
    DropSpell = root.find("Slots");
    // A picture set by the caller beforehand is kept, so it may lie outside `root`.
    if (!dragged) dragged = root.findAs<engine::ui::Image>("Dragged");
    if (!chooser) lacking.push_back("Chooser");
    if (!slotRow) lacking.push_back("Slots");
    if (!dragged) lacking.push_back("Dragged");
    if (chooseSpell.empty()) lacking.push_back("the chooser entry");
    if (item.empty()) lacking.push_back("the slot");
    // Lacking widgets don't stop the build: each of these calls checks what it needs and does
    // without the rest.
    CreateChooseSpells();
    CreateSpells();
    ResetSpells();
    return lacking;
}

void MatchAddSpell::CreateChooseSpells() {
    // Only the records are dropped here. Widgets made earlier stay under the chooser, so the
    // caller empties it first, as BuildSpells does.
    entries.clear();
    if (!chooser || chooseSpell.empty()) return;
    for (std::size_t i = 0; i < spellBySprits.size(); ++i) {
        chooseSpell.instantiate(*chooser);
        engine::ui::Widget* made = LastChild(*chooser);
        if (!made) continue;
        made->name = "Spell" + std::to_string(i);
        MatchSpell entry;
        entry.root = made;
        entry.spell = FirstImage(made->find("Picture"));
        if (entry.spell) entry.spell->color = spellBySprits[i].color;
        if (auto* name = made->findAs<engine::ui::Text>("Name")) name->text = spellBySprits[i].title;
        // This is the row in spellBySprits, from which BeginDrag takes the picture's colour.
        entry.index = static_cast<std::int32_t>(i);
        entry.item = spellBySprits[i].item;
        entry.matchAddSpell = this;
        entries.push_back(entry);
    }
    Show(dragged, false);
    // Wiring waits until the loop is over and `entries` has its final size, since the handlers
    // look entries up by position.
    Wire();
}

void MatchAddSpell::CreateSpells() {
    items.clear();
    slotButtons.clear();
    if (!slotRow || item.empty()) return;
    // Locked slots get a widget too; ResetSpells decides which look each one has.
    const std::int32_t slots = MatchData::Instance().spellsMax;
    for (std::int32_t i = 0; i < slots; ++i) {
        item.instantiate(*slotRow);
        engine::ui::Widget* made = LastChild(*slotRow);
        if (!made) continue;
        made->name = "Slot" + std::to_string(i);
        items.push_back(made);
        MatchSpell button;
        button.root = made;
        // RemoveSpell works from this index alone, so the button's `item` keeps its default value.
        button.index = i;
        button.canDrag = false;
        button.matchAddSpell = this;
        slotButtons.push_back(button);
    }
    Wire();
}

void MatchAddSpell::Wire() {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine::ui::Widget* w = entries[i].root;
        if (!w) continue;
        // The handler holds a position and not a pointer to the entry, so it survives a
        // reallocation of the vector. Assigning replaces the former handler, which makes repeated
        // wiring harmless.
        w->handlers.onBeginDrag = [this, i](engine::ui::PointerEventData& e) { entries[i].BeginDrag(e); };
        w->handlers.onDrag = [this, i](engine::ui::PointerEventData& e) { entries[i].Drag(e); };
        w->handlers.onEndDrag = [this, i](engine::ui::PointerEventData& e) { entries[i].EndDrag(e); };
    }
    for (std::size_t i = 0; i < slotButtons.size(); ++i) {
        if (!slotButtons[i].root) continue;
        if (auto* remove = slotButtons[i].root->findAs<engine::ui::Button>("Chosen/Remove")) {
            // onClick is a list, and both Create methods call Wire. Without the clear, a button
            // wired twice would take out two spells with one click.
            remove->onClick.clear();
            remove->onClick.push_back([this, i] { slotButtons[i].RemoveSpell(); });
        }
    }
}

// Children are addressed by position, so the order inside the slot's widget matters: ResetSpells
// takes child 0 as the chosen look and child 2 as the empty one.
engine::ui::Widget* MatchAddSpell::SlotChild(std::int32_t slot, int child) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= items.size() || !items[static_cast<std::size_t>(slot)]) return nullptr;
    const auto& children = items[static_cast<std::size_t>(slot)]->children();
    return child >= 0 && static_cast<std::size_t>(child) < children.size() ? children[static_cast<std::size_t>(child)].get()
                                                                           : nullptr;
}

// The pointer leads into spellBySprits and holds only until that vector changes. With duplicate
// items the first row wins.
const SpellBySprit* MatchAddSpell::Find(Item spell) const {
    for (const SpellBySprit& s : spellBySprits)
        if (s.item == spell) return &s;
    return nullptr;
}

void MatchAddSpell::ResetSpells() {
    const MatchData& profile = MatchData::Instance();
    const std::size_t chosen = profile.spells.size();
    for (std::int32_t i = 0; i < profile.spellsMax; ++i) {
        engine::ui::Widget* shown = SlotChild(i, 0);
        engine::ui::Widget* empty = SlotChild(i, 2);
        // A slot shows a spell only if it is both open and filled. With spellsMax 5, spellsNum 3
        // and two chosen spells, slots 0 and 1 show spells, slot 2 reads "Empty" and slots 3 and 4
        // read "Locked".
        if (i < profile.spellsNum && static_cast<std::size_t>(i) < chosen) {
            if (const SpellBySprit* entry = Find(profile.spells[static_cast<std::size_t>(i)])) {
                Show(shown, true);
                if (engine::ui::Image* picture = FirstImage(shown)) picture->color = entry->color;
                if (auto* name = shown ? shown->findAs<engine::ui::Text>("Name") : nullptr) name->text = entry->title;
            }
            Show(empty, false);
        } else {
            Show(empty, true);
            Show(shown, false);
            if (auto* label = empty ? empty->findAs<engine::ui::Text>("Label") : nullptr)
                label->text = i < profile.spellsNum ? "Empty" : "Locked";
        }
    }
}

// Answers from the profile by the same test as ResetSpells, without reading widgets. Spells in the
// list beyond spellsNum give none.
std::optional<Item> MatchAddSpell::SlotShows(std::int32_t slot) const {
    const MatchData& profile = MatchData::Instance();
    if (slot < 0 || slot >= profile.spellsNum || static_cast<std::size_t>(slot) >= profile.spells.size())
        return std::nullopt;
    return profile.spells[static_cast<std::size_t>(slot)];
}

void MatchAddSpell::Open() {
    // Shows one widget per chosen spell, limited by the shorter list; those past that count are
    // left as they are.
    const std::size_t n = std::min(closes.size(), MatchData::Instance().spells.size());
    for (std::size_t i = 0; i < n; ++i) Show(closes[i], true);
}

void MatchAddSpell::Close() {
    for (engine::ui::Widget* w : closes) Show(w, false);
}

bool MatchAddSpell::AddSpells(Item spell, std::int32_t index) {
    MatchData& profile = MatchData::Instance();
    std::vector<Item>& spells = profile.spells;
    const auto n = static_cast<std::int32_t>(spells.size());
    bool changed = false;
    // With a free open slot the spell goes to the end of the list and `index` is ignored: with one
    // spell chosen, a drop on slot 2 still fills slot 1.
    if (n < profile.spellsNum) {
        if (!Chosen(spells, spell)) {
            spells.push_back(spell);
            changed = true;
        }
    } else if (profile.spellsNum == profile.spellsMax && !Chosen(spells, spell) && index >= 0 && index < n) {
        // Replacing needs every slot open. With 3 of 5 slots open and all 3 filled, a drop is
        // refused; with 5 of 5 filled, a drop on slot 2 overwrites spells[2]. A spell already
        // chosen is refused in both cases.
        spells[static_cast<std::size_t>(index)] = spell;
        changed = true;
    }
    if (!changed) return false;
    ResetSpells();
    profile.Save();
    return true;
}

// The border between neighbours is the midpoint of their centres, so `items` must run from left to
// right. Centres at 50, 150 and 250 give borders 100 and 200, and x = 120 means slot 1. Anything
// further right falls to the last slot, and an empty row gives 0.
std::int32_t MatchAddSpell::SlotAt(float x) const {
    const auto count = static_cast<std::int32_t>(items.size());
    for (std::int32_t i = 0; i + 1 < count; ++i) {
        const float mid = (items[static_cast<std::size_t>(i)]->canvasRect().center().x +
                           items[static_cast<std::size_t>(i) + 1]->canvasRect().center().x) /
                          2.0f;
        if (x < mid) return i;
    }
    return std::max(count - 1, 0);
}

bool MatchAddSpell::OverDrop(const engine::Rect& picture) const {
    return DropSpell && Overlap(picture, DropSpell->canvasRect());
}

std::vector<Item> RefillMatchSpells(const std::vector<Item>& chosen, std::int32_t openSlots,
                                    const std::vector<Item>& chooserOrder, const std::vector<Item>& held) {
    std::vector<Item> kept;
    // Raised to zero before the cast, since a negative count would turn into a huge unsigned one.
    const auto open = static_cast<std::size_t>(std::max(openSlots, 0));
    for (Item spell : chosen)
        if (kept.size() < open && Chosen(held, spell) && !Chosen(kept, spell)) kept.push_back(spell);
    // The second pass only tops up. With chosen {A, B}, three open slots, order {C, A, D} and held
    // {A, C, D}, the first pass keeps A, and this one adds C, skips A and adds D.
    for (Item spell : chooserOrder)
        if (kept.size() < open && Chosen(held, spell) && !Chosen(kept, spell)) kept.push_back(spell);
    return kept;
}

}  // namespace ardenfall::lobby
