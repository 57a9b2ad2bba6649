#pragma once
// The spell bar of the HUD (Hud::inventoryHud): one card per in-battle spell of the store,
// in an order row and a chaos row, with their counts kept current; a toggle that opens and
// closes the bar and a shop button. A tap on a card casts through BattleCommands::UseSpell:
// offline the spell is made at once, in a match every device makes it in the frame the
// command comes back in.
//
// Taps that cannot cast take nothing from the inventory: a cooling card, or one whose cast
// is on its way to the match, ignores the tap; a forbidden cast or an item without a spell
// template plays "Error"; an empty inventory blinks the shop button and plays "Error".
//
// The bar's widgets are in the canvas on the same object; the fields below are their paths.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/control/hud/inventory_card.h"
#include "battle/core/match/item_type.h"
#include "battle/ports/store_items.h"
#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class CanvasComponent;
}  // namespace engine::ui

namespace ardenfall {

class Spell;

class HudInventory : public engine::Component {
public:
    // Widget paths in the canvas.
    std::string toggle = "Toggle";
    std::string inventer = "Inventer";
    std::string orderItemsPanel = "Inventer/OrderItems";
    std::string chaosItemsPanel = "Inventer/ChaosItems";
    std::string shopButton = "ShopButton";
    // Shown only while the inventory holds an item of the chaos race.
    std::vector<std::string> chaosStuff;
    // The bar's animator (bool "IsVisible") and the shop button's (trigger "Blink").
    engine::Animator* animator = nullptr;
    engine::Animator* shopButtonAnimator = nullptr;

    // Cards by store item, in creation order.
    std::vector<std::pair<Item, InventoryCard>> ItemToButtons;

    static inline HudInventory* Instance = nullptr;
    // How long a card waits for its cast's frame before it takes taps again (unscaled s).
    static constexpr float kPendingTimeout = 5.0f;
    // Where interface sounds go (the sound manager when unset).
    static inline std::function<void(const std::string&)> interfaceSound;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;

    // --- the toggle
    bool Toggle() const { return isOn_; }
    void SetToggle(bool on);
    void OnToggle();
    void ShowInventory();
    void HideInventory();
    bool IsOpen() const;

    void SetupSpellsForRace(const std::string& panel, RaceType race);
    void UpdateInventory();
    std::int32_t UpdateInventory(Item item);

    // A tap on the item's card.
    void UseItem(Item item);
    // A spell of the item for the friendly side, taking nothing from the inventory (debug).
    Spell* CastSpell(Item item);
    void OpenShop();

    // The card of the item; null when the bar has none.
    InventoryCard* CardOf(Item item);
    engine::ui::CanvasComponent* Canvas() const { return canvas_; }

    // The frame of the player's own cast came back: the card holds the spell.
    void SpellCast(Item item, Spell& spell);
    // The battle refused the player's cast: the item goes back, the card takes taps again.
    void SpellRefused(Item item);

    static void registerComponents();

private:
    engine::ui::Widget* Find(const std::string& path) const;
    void Sound(const std::string& name) const;
    static float Now();

    engine::ui::CanvasComponent* canvas_ = nullptr;
    bool isOn_ = false;
    std::int32_t refunds_ = 0;
};

}  // namespace ardenfall
