/*
 * Clones one card per matching store entry from a template button found in each race's panel, then
 * keeps the cards' counts and visibility in step with the player's inventory. The cards are made
 * in start, after awake has found the canvas that the widget lookups depend on. A tap passes its
 * checks first, then takes the item, then issues the cast; the result comes back as a return
 * value, through the frame command hooks, or both. The hooks reach the bar through the static
 * Instance, and refunds_ lets both refusal paths agree on who returns the item.
 */
#include "battle/control/hud/hud_inventory.h"

#include <memory>

#include "battle/control/game_controller.h"
#include "battle/control/small_components.h"
#include "battle/core/battle.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/spells/spell.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "startup/cache/asset_cache.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

// A live copy of a declared widget and its children.
std::unique_ptr<engine::ui::Widget> CopyOf(const engine::ui::WidgetNode& node) {
    // The new widget gets its type and name from the declaration, and its other values from the
    // field copy below.
    std::unique_ptr<engine::ui::Widget> w = node.type->create(node.prototype->name);
    // Each type lists its own fields, so the walk goes up through the bases; without it a copied
    // button would lack what its base types declare.
    for (const engine::ui::WidgetType* t = node.type; t; t = t->base)
        for (const auto& f : t->fields) f.copy(*w, *node.prototype);
    for (const auto& child : node.children) w->adopt(CopyOf(child));
    return w;
}

// The declaration of the widget at `path` (names from the canvas down).
const engine::ui::WidgetNode* NodeAt(const std::vector<engine::ui::WidgetNode>& roots, const std::string& path) {
    // Descends one level per path part. For "Inventer/OrderItems" the first pass matches
    // "Inventer" among the roots, the second matches "OrderItems" among its children and ends the
    // loop. A part with no match gives null.
    const std::vector<engine::ui::WidgetNode>* level = &roots;
    const engine::ui::WidgetNode* found = nullptr;
    std::size_t start = 0;
    // The bound includes path.size(), so an empty path or a trailing slash is looked up as an
    // empty name instead of being skipped.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        for (const auto& node : *level)
            if (node.prototype && node.prototype->name == part) found = &node;
        if (!found) return nullptr;
        if (slash == std::string::npos) break;
        level = &found->children;
        start = slash + 1;
    }
    return found;
}

std::string PathOf(const engine::ui::Widget& w) {
    std::string path = w.name;
    // Stops below the widget that has no parent, so the topmost name is left out and the result
    // has the form NodeAt expects.
    for (const engine::ui::Widget* p = w.parent(); p && p->parent(); p = p->parent()) path = p->name + "/" + path;
    return path;
}

// Online the bar holds the spells a player may take into a match, the head of the store's
// list; a room made over the publisher WebSocket allows every spell.
bool BoundBySpellsMax() {
    return MatchManager::instance().isOnMatch && Transport().RoomGameMode() != GameMode::WEBSOCKET_CREATE_ROOM;
}

// Null while no battle is controlled; team id 1 plays the friendly side and any other id the enemy
// side.
Team* LocalSide() {
    Battle* b = Battle::Controlled();
    if (!b) return nullptr;
    return MatchManager::instance().teamId == 1 ? b->FriendlyTeam : b->EnemyTeam;
}

}  // namespace

void HudInventory::awake() { canvas_ = gameObject().getComponent<engine::ui::CanvasComponent>(); }

void HudInventory::start() {
    // From here on the hooks set in registerComponents can reach this bar.
    Instance = this;
    if (auto* t = dynamic_cast<engine::ui::Button*>(Find(toggle))) {
        t->onClick.push_back([this] { SetToggle(!isOn_); });
    }
    if (auto* shop = dynamic_cast<engine::ui::Button*>(Find(shopButton))) shop->onClick.push_back([this] { OpenShop(); });
    // Both calls append to ItemToButtons, so the order cards come before the chaos cards there.
    SetupSpellsForRace(orderItemsPanel, RaceType::ORDER);
    SetupSpellsForRace(chaosItemsPanel, RaceType::CHAOS);
    UpdateInventory();
}

void HudInventory::onEnable() {
    if (engine::ui::Widget* w = Find(inventer)) w->active = isOn_;
    if (engine::ui::Widget* shop = Find(shopButton)) shop->active = true;
    for (auto& [item, card] : ItemToButtons) card.OnEnable();
}

void HudInventory::update() {
    // Counts are refreshed only while the bar is open, but the cards themselves are updated every
    // frame, open or closed.
    if (isOn_ && !ItemToButtons.empty()) UpdateInventory();
    for (auto& [item, card] : ItemToButtons) card.Update();
}

void HudInventory::onDestroy() {
    // Another bar may have started since and taken over Instance; it must not be cleared then.
    if (Instance == this) Instance = nullptr;
}

void HudInventory::SetToggle(bool on) {
    // Setting the same state again does nothing, so the sound does not repeat.
    if (isOn_ == on) return;
    isOn_ = on;
    OnToggle();
}

void HudInventory::OnToggle() {
    if (engine::ui::Widget* w = Find(inventer)) w->active = isOn_;
    if (animator) animator->SetBool("IsVisible", isOn_);
    if (isOn_) {
        // Looked up on opening only; an item gained while the bar stays open shows these widgets
        // at the next opening.
        const bool chaos = Progress().HasAChaosItem();
        for (const std::string& path : chaosStuff)
            if (engine::ui::Widget* w = Find(path)) w->active = chaos;
    }
    Sound(isOn_ ? "open-spells" : "close-spells");
}

void HudInventory::ShowInventory() {
    SetToggle(true);
    // SetToggle returns early when the bar is already on, so the animator flag is written again
    // here for that case.
    if (animator) animator->SetBool("IsVisible", true);
}

void HudInventory::HideInventory() {
    SetToggle(false);
    if (animator) animator->SetBool("IsVisible", false);
}

bool HudInventory::IsOpen() const { return Find(toggle) != nullptr && isOn_; }

void HudInventory::SetupSpellsForRace(const std::string& panelPath, RaceType race) {
    engine::ui::Widget* panel = Find(panelPath);
    if (!panel || !canvas_) return;
    // The template is the panel's first button that has a "Count" widget inside; other buttons in
    // the panel are passed over.
    engine::ui::Button* templ = nullptr;
    for (const auto& child : panel->children())
        if (auto* b = dynamic_cast<engine::ui::Button*>(child.get()); b && b->find("Count")) {
            templ = b;
            break;
        }
    if (!templ) return;
    // Cards are copied from the template's declaration, not from the live widget, so changes made
    // to the live one at run time are not inherited.
    const engine::ui::WidgetNode* node = NodeAt(canvas_->widgets().roots(), PathOf(*templ));
    if (!node) return;
    const bool bounded = BoundBySpellsMax();
    // The set-up takes as many entries as the refresh shows and the match's picker offers.
    const std::int32_t bound = Online().SpellsMax();
    std::int32_t visited = 0;
    for (const ItemData& entry : Progress().StoreItems()) {
        if (bounded && visited >= bound) break;
        // Counted before the race filter, so both panels look at the same head of the list. With a
        // bound of 6 and four order and two chaos entries among the first six, the panels get four
        // and two cards.
        ++visited;
        if (entry.raceType != race) continue;
        std::unique_ptr<engine::ui::Widget> made = CopyOf(*node);
        made->name = templ->name + std::to_string(static_cast<std::int32_t>(entry.item));
        made->rect.localScale = {1.0f, 1.0f};
        made->active = true;
        auto* button = dynamic_cast<engine::ui::Button*>(made.get());
        // The reference is taken before the move, because made is empty once the panel owns the
        // widget.
        engine::ui::Widget& added = *made;
        panel->adopt(std::move(made));
        // The slot before the last: the child that was last stays last, and the cards line up in
        // store order ahead of it.
        added.setSiblingIndex(static_cast<int>(panel->children().size()) - 2);
        InventoryCard card;
        card.item = entry.item;
        card.isInGameSpell = entry.isInGameSpell;
        card.showEvenIfHaveNone = entry.showEvenIfHaveNone;
        card.Bind(*button);
        if (card.icon) card.icon->icon = entry.image;
        if (card.picture) card.picture->color = entry.color;
        if (card.name) card.name->text = Localization::Localize(entry.title, entry.title);
        // Remembered together with the text, since the refresh rewrites the text only when the
        // count differs from shownCount.
        card.shownCount = Progress().NumberOfItemToDisplay(entry.item);
        if (card.count) card.count->text = std::to_string(card.shownCount);
        if (card.activated) card.activated->active = false;
        const Item item = entry.item;
        // The handler captures the item rather than the card: ItemToButtons can move its elements
        // as it grows, which would leave a card pointer dangling.
        button->onClick.push_back([this, item] { UseItem(item); });
        ItemToButtons.emplace_back(item, card);
    }
    // Hidden only after the copies are made; it remains in the panel as a pattern and is not a
    // card itself.
    templ->active = false;
}

void HudInventory::UpdateInventory() {
    const bool bounded = BoundBySpellsMax();
    const std::int32_t bound = Online().SpellsMax();
    std::int32_t refreshed = 0;
    for (auto& [item, card] : ItemToButtons) {
        UpdateInventory(item);
        // In a bounded match the refresh stops after the card that reaches the bound; with a bound
        // of 3 the fourth card is not touched.
        if (bounded && ++refreshed >= bound) break;
    }
}

// Returns the count even when the item has no card or the card has no button.
std::int32_t HudInventory::UpdateInventory(Item item) {
    const std::int32_t n = Progress().NumberOfItemToDisplay(item);
    InventoryCard* card = CardOf(item);
    if (!card || !card->button) return n;
    // With a count of 0 the card stays visible only if showEvenIfHaveNone is set; an entry that is
    // not an in-game spell stays hidden at any count.
    const bool shown = card->isInGameSpell && (n > 0 || card->showEvenIfHaveNone);
    if (card->button->active != shown) {
        card->button->active = shown;
        if (shown) card->OnEnable();
    }
    // Refreshed every frame while the bar is open: the text only when the count moved.
    if (shown && card->count && n != card->shownCount) card->count->text = std::to_string(n);
    // Stored for hidden cards too. A card hidden for lack of items stores a count of 0 or less, so
    // when it returns with 1 the numbers differ and its old text is replaced.
    card->shownCount = n;
    return n;
}

void HudInventory::UseItem(Item item) {
    Battle* battle = Battle::Controlled();
    // Once a side has won, taps are ignored without a sound.
    if (battle && battle->WinningTeam) return;
    InventoryCard* card = CardOf(item);
    if (!card) return;
    if (card->IsPending(Now()) || !card->CanCast()) return;
    if (!Spell::MayCast(item, LocalSide())) return Sound("Error");
    // Nothing is taken for an item no spell template serves: the cast could not happen.
    if (!AssetCache::GetSpellPrefab(static_cast<std::int32_t>(item))) return Sound("Error");
    // Last of the checks, because it changes the inventory; every earlier return leaves the count
    // untouched.
    if (!Progress().ConsumeItem(item)) {
        // Items are still on display although none could be taken: the tap is dropped quietly, and
        // the shop button blinks only for an empty stock.
        if (Progress().NumberOfItemToDisplay(item) > 0) return;
        if (shopButtonAnimator) shopButtonAnimator->SetTrigger("Blink");
        return Sound("Error");
    }
    // UseSpell can run SpellRefused before it returns, and that already gives the item back. If
    // refunds_ goes from 2 to 3 during the call, the Refused branch sees the difference and does
    // not give a second one.
    const std::int32_t refundsBefore = refunds_;
    switch (BattleCommands::UseSpell(static_cast<std::int32_t>(item))) {
        case BattleCommands::Outcome::Sent:
            card->MarkPending(Now() + kPendingTimeout);
            break;
        case BattleCommands::Outcome::Refused:
            // The battle gives the item back when it refuses the spell; not when the
            // command itself did not read.
            if (refunds_ == refundsBefore) Progress().GiveItem(item, 1, false);
            Sound("Error");
            break;
        case BattleCommands::Outcome::Applied:
            break;  // the card got its spell from the command (SpellCast)
    }
    UpdateInventory();
}

// Uses FriendlyTeam whatever the local team id is, and attaches no card. Null without a battle or
// a template, or when the made object has no Spell.
Spell* HudInventory::CastSpell(Item item) {
    Battle* battle = Battle::Controlled();
    const engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(item));
    if (!battle || !prefab) return nullptr;
    Spell* spell = engine::Object::instantiate(*prefab).getComponent<Spell>();
    if (spell) spell->Init(battle->FriendlyTeam, 1, 0.0f);
    return spell;
}

void HudInventory::OpenShop() {
    if (!GameController::Instance) return Sound("Error");
    Progress().UpdateBattleFailState(-1);
    GameController::Instance->OpenShop();
}

// The pointer is good until ItemToButtons grows, which happens in SetupSpellsForRace.
InventoryCard* HudInventory::CardOf(Item item) {
    for (auto& [i, card] : ItemToButtons)
        if (i == item) return &card;
    return nullptr;
}

void HudInventory::SpellCast(Item item, Spell& spell) {
    if (InventoryCard* card = CardOf(item)) card->AttachSpell(spell);
    UpdateInventory();
}

void HudInventory::SpellRefused(Item item) {
    // Raised even if the item has no card, since UseItem compares this counter to decide about its
    // own refund.
    ++refunds_;
    Progress().GiveItem(item, 1, false);
    if (InventoryCard* card = CardOf(item)) card->ClearPending();
    UpdateInventory();
}

engine::ui::Widget* HudInventory::Find(const std::string& path) const {
    return canvas_ && !path.empty() ? canvas_->canvas().find(path) : nullptr;
}

void HudInventory::Sound(const std::string& name) const {
    // A set interfaceSound replaces the sound manager entirely; the two do not both play.
    if (interfaceSound) return interfaceSound(name);
    SoundManager::PlaySoundUserInterface(name);
}

// Unscaled time, so a slowed or paused game does not stretch the pending wait. Without a world the
// clock reads 0.
float HudInventory::Now() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->time().unscaledTime() : 0.0f;
}

void HudInventory::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<HudInventory>("HudInventory")
        .field("toggle", &HudInventory::toggle)
        .field("inventer", &HudInventory::inventer)
        .field("orderItemsPanel", &HudInventory::orderItemsPanel)
        .field("chaosItemsPanel", &HudInventory::chaosItemsPanel)
        .field("shopButton", &HudInventory::shopButton)
        .field("chaosStuff", &HudInventory::chaosStuff)
        .field("animator", &HudInventory::animator)
        .field("shopButtonAnimator", &HudInventory::shopButtonAnimator);
    // The player's own casts come back through the frame commands, offline at once.
    FrameCommandEffects& fx = FrameCommandEffects::Installed();
    // Looks Instance up at call time instead of capturing a bar, so the hook survives a bar being
    // destroyed and replaced, and does nothing while there is none.
    fx.attachSpellCard = [](std::int32_t item, Spell& spell) {
        if (Instance) Instance->SpellCast(static_cast<Item>(item), spell);
    };
    fx.spellRefused = [](std::int32_t item) {
        if (Instance) Instance->SpellRefused(static_cast<Item>(item));
    };
}

}  // namespace ardenfall
