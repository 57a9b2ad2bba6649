/*
 * Runs a campaign level as a chain of scripted lesson steps followed by a fight that is won by
 * holding out until sunset. The current step is a member function pointer, called once per frame
 * by Tick, and a step moves on by passing the next one to Enter. Steps share timeInState for their
 * delays, pauseSpawnGroups to hold enemies back, and the world's time scale, which a step that
 * slows the game relies on a later line or step to restore. CastleArchers::SPECIAL_NUM is static
 * and outlives the level, so the survived, skip and destroy paths put it back to 0.
 */
#include "modes/campaign/ambush_level.h"

#include <algorithm>

#include "battle/control/game_background_music.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/item_type.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/toggle.h"
#include "modes/step_names.h"
#include "modes/tutorial.h"
#include "platform/prefs/game_prefs.h"
#include "progress/inventory_controller.h"
#include "startup/aa.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using Self = AmbushLevel;
using Stance = Team::Stance;
constexpr Item kGoldRush = Item::MINER_GOLD_RUSH;

GameController* Controller() { return GameController::Instance; }

// Gives the side of the edge that faces the battlefield: a left edge whose collider spans x -42 to
// -40 gives -40, a right one spanning 40 to 42 gives 40. Without a collider the object's own
// position stands in, and without an object 0.
float EdgeX(const engine::Object* edge, bool left) {
    if (!edge) return 0.0f;
    if (const auto* c = edge->getComponent<engine::Collider2D>()) {
        const auto b = c->bounds();
        return left ? b.max.x : b.min.x;
    }
    return edge->transform().position().x;
}

// A stance control may have a toggle, a button or both, so each one present is set.
void SetStanceInteractable(const HudStanceButton& b, bool on) {
    if (b.toggle) b.toggle->interactable = on;
    if (b.button) b.button->interactable = on;
}

}  // namespace

// Only the settings are carried over here. The current step, the clocks and the gold rush counts
// are not copied from the other level.
Self::AmbushLevel(const AmbushLevel& other)
    : Level(other),
      timeForSunToSet(other.timeForSunToSet),
      beginingAudioLoop(other.beginingAudioLoop) {
    sky.sunSetPositionY = other.sky.sunSetPositionY;
}

void Self::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // A second call returns here, so the type is registered once however often this runs.
    if (registry.find("AmbushLevel")) return;
    registry.add<Self>("AmbushLevel")
        .base<Level>()
        .field("timeForSunToSet", &Self::timeForSunToSet)
        .field("beginingAudioLoop", &Self::beginingAudioLoop);
}

void Self::awake() {
    Level::awake();
    *alive_ = true;
}

void Self::start() {
    Enter(&Self::Begin);
    CastleArchers::SPECIAL_NUM = 1;
    PlayMusic(beginingAudioLoop, false);
}

void Self::onDestroy() {
    *alive_ = false;
    // The free gold rush goes back unless some cast of this level used it: a bought one is
    // never taken in its place.
    if (hustlesToSubtract > 0) InventoryController::ConsumeItem(kGoldRush);
    // Cleared so that the same free item cannot be taken back twice.
    hustlesToSubtract = 0;
    CastleArchers::SPECIAL_NUM = 0;
    Level::onDestroy();
}

void Self::LoadBackground() {
    Level::LoadBackground();
    // The sky gets the flag's pointer, not its value, so a read after onDestroy sees false.
    sky.Load(alive_);
}

void Self::DestroyBackground() {
    Level::DestroyBackground();
    sky.Destroy();
}

void Self::PlayMusic(const std::string& clip, bool once) {
    if (clip.empty() || !GameBackgroundMusic::Instance) return;
    // The callback captures only the flag and looks the music player up again, so it does not
    // depend on this level or on the earlier player still being there when the clip arrives.
    AA::LoadAsset<engine::AudioClip>(
        [once](engine::AudioClipPtr loaded) {
            GameBackgroundMusic* music = GameBackgroundMusic::Instance;
            if (!loaded || !music) return;
            if (once) music->PlayNonLoopingClip(loaded);
            else music->PlayAudioClip(loaded);
        },
        AA::ConvertAssetPath(clip));
}

// Until the controller is initialised nothing advances, neither the base level nor the steps and
// their clock.
void Self::FrameStep() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    Level::FrameStep();
    Tick(world().time().deltaTime());
}

void Self::Tick(float seconds) {
    // The HUD may appear later than the level, so binding is tried every frame until the button
    // exists; skipBound_ then keeps the handler from being bound again.
    if (!skipBound_ && Hud::Instance && Hud::Instance->skipTutorialButton) {
        skipBound_ = true;
        BindSkipButtons(*Hud::Instance->skipTutorialButton, [this] { SkipTutorial(); });
    }
    // Watching comes before the step: a gold rush already running when Begin hands out the free
    // one is recorded first and is not taken for its use on the next frame.
    WatchGoldRushCasts();
    if (state) (this->*state)();
    // The clock grows after the step has run, so a step entered from another one first sees the
    // length of a single frame, not zero.
    timeInState += seconds;
}

void Self::UpdateWinCondition() {
    GameController* gc = Controller();
    if (!gc || !gc->canStart || gc->WinningTeam) return;
    // Loss is tested before victory, so a statue that falls on the frame the sun sets still loses
    // the battle.
    if (gc->FriendlyTeam && gc->FriendlyTeam->statue && gc->FriendlyTeam->statue->IsDead()) return gc->Lose();
    // Only the Ambush step can win. EnterAmbush zeroes timeElapsed, so the time spent on the
    // lessons does not count towards the sunset.
    if (state == &Self::Ambush && timeElapsed > timeForSunToSet) gc->Win();
}

// Counts casts by comparing the team's current gold rush spell with the one seen last frame. A
// spell that runs for 300 frames counts once; when it ends the remembered pointer becomes null, so
// the next cast counts again. Any cast also marks the free item as used, which stops onDestroy
// from taking one back.
void Self::WatchGoldRushCasts() {
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam) return;
    const auto it = gc->FriendlyTeam->spells.find(kGoldRush);
    const Spell* now = it == gc->FriendlyTeam->spells.end() ? nullptr : it->second;
    if (now && now != lastGoldRush_) {
        ++goldRushesCast;
        hustlesToSubtract = 0;
    }
    lastGoldRush_ = now;
}

// Only records the step; it first runs on the next Tick. With resetClock false the new step goes
// on counting from the old timeInState.
void Self::Enter(State next, bool resetClock) {
    state = next;
    if (resetClock) timeInState = 0.0f;
}

// Steps call this every frame, so a term already on screen is left alone rather than shown anew.
void Self::Show(const std::string& term) {
    if (tutorialMessage == term) return;
    ShowTutorialMessage(term, false);
}

void Self::HideMessage() {
    if (!tutorialMessage.empty()) HideTutorialMessage();
}

void Self::ShowSkip(bool shown) {
    if (Hud* hud = Hud::Instance; hud && hud->skipTutorialButton) hud->skipTutorialButton->active = shown;
}

void Self::SlowDown() {
    engine::Time& time = world().time();
    if (time.timeScale() <= 0.0f) return;  // paused: the pause gives back the scale it found
    time.setTimeScale(time.timeScale() * 0.9f);
}

void Self::FixCamera(bool left) {
    const GameController* gc = Controller();
    if (!gc) return;
    // Half a screen keeps the view's rim on the edge: with a left edge at -40 and a screen 20 wide
    // the camera centres on -30. Without a camera it centres on the edge itself.
    const float half = gc->gameCamera ? gc->gameCamera->ScreenWidth() / 2.0f : 0.0f;
    const float x = left ? EdgeX(gc->screenEdgeLeft, true) + half : EdgeX(gc->screenEdgeRight, false) - half;
    FixCameraToPosition(x, 0.1f);
}

void Self::ArrowAt(const engine::ui::Widget* widget) { TutorialArrow::PointInstanceAtWidget(widget, 1.0f, 0.1f); }

void Self::DisableAllInteractions() {
    Hud* hud = Hud::Instance;
    if (!hud) return;
    for (HudUnitButton* b : hud->unitBuildButtons)
        if (b && b->button) b->button->interactable = false;
    for (HudUnitButton* b : hud->teamUnitButtons)
        if (b && b->button) b->button->interactable = false;
    for (const HudStanceButton* b : {&hud->attackButton, &hud->defendButton, &hud->garrisonButton})
        SetStanceInteractable(*b, false);
    if (engine::ui::Widget* toggle = InventoryToggle())
        if (auto* t = dynamic_cast<engine::ui::Selectable*>(toggle)) t->interactable = false;
}

// Does more than undo DisableAllInteractions: it also brings back the item cards that
// HideOtherItemButtons turned off and enables the shop button.
void Self::EnableAllInteractions() {
    Hud* hud = Hud::Instance;
    if (!hud) return;
    for (HudUnitButton* b : hud->unitBuildButtons)
        if (b && b->button) b->button->interactable = true;
    for (HudUnitButton* b : hud->teamUnitButtons)
        if (b && b->button) b->button->interactable = true;
    for (const HudStanceButton* b : {&hud->attackButton, &hud->defendButton, &hud->garrisonButton})
        SetStanceInteractable(*b, true);
    if (engine::ui::Widget* toggle = InventoryToggle())
        if (auto* t = dynamic_cast<engine::ui::Selectable*>(toggle)) t->interactable = true;
    if (HudInventory* bar = hud->inventory)
        for (auto& [item, card] : bar->ItemToButtons)
            if (card.button) card.button->active = true;
    SetShopButtonEnabled(true);
}

// Looked up afresh on each call; null when the HUD, its inventory bar, the canvas or the widget is
// absent, so callers must check.
engine::ui::Widget* Self::InventoryToggle() const {
    const Hud* hud = Hud::Instance;
    HudInventory* bar = hud ? hud->inventory : nullptr;
    if (!bar || !bar->Canvas()) return nullptr;
    return bar->Canvas()->canvas().find(bar->toggle);
}

void Self::HideOtherItemButtons() {
    const Hud* hud = Hud::Instance;
    if (!hud || !hud->inventory) return;
    // Sets every card both ways, so the gold rush card is turned on even if it was off before.
    for (auto& [item, card] : hud->inventory->ItemToButtons)
        if (card.button) card.button->active = item == kGoldRush;
}

void Self::SetShopButtonEnabled(bool on) {
    const Hud* hud = Hud::Instance;
    HudInventory* bar = hud ? hud->inventory : nullptr;
    if (!bar || !bar->Canvas()) return;
    if (auto* shop = dynamic_cast<engine::ui::Button*>(bar->Canvas()->canvas().find(bar->shopButton)))
        shop->interactable = on;
}

// --- the steps

void Self::Begin() {
    DisableAllInteractions();
    pauseSpawnGroups = true;
    // If the purchase returns false the item is given directly, so the lesson has one to cast
    // either way.
    if (!InventoryController::BuyItem(kGoldRush, true)) InventoryController::GiveItem(kGoldRush, 1);
    // Remembers the free item as owed until a cast is seen; onDestroy settles it.
    hustlesToSubtract = 1;
    if (Hud* hud = Hud::Instance; hud && hud->inventory) hud->inventory->UpdateInventory();
    isInRailsTutorial = true;
    const platform::PreferencesStore* prefs = GamePrefs::store();
    // Skipping is offered only to a player whose store holds the mark written by EnterAmbush; with
    // no store the button stays hidden.
    ShowSkip(prefs && prefs->getInt(kSeenKey, 0) == 1);
    Enter(&Self::LetsGatherSomeResources);
}

void Self::LetsGatherSomeResources() {
    FixCamera(true);
    if (timeInState > 1.0f) Show("ambush_lets_gather");
    if (timeInState > 4.0f) Enter(&Self::WhatIsTheInventory);
}

void Self::WhatIsTheInventory() {
    Hud* hud = Hud::Instance;
    engine::ui::Widget* toggle = InventoryToggle();
    auto* t = dynamic_cast<engine::ui::Selectable*>(toggle);
    // The arrow only points: a scene without one still lets the lesson go on.
    if (!hud || !t) {
        // With nothing to tap the step waits here and tries again next frame, at normal speed.
        world().time().setTimeScale(1.0f);
        return;
    }
    FixCamera(true);
    ArrowAt(toggle);
    Show("ambush_inventory");
    t->interactable = true;
    if (timeInState > 6.0f) {
        ShowSkip(false);
        SlowDown();
    }
    // Leaving does not restore the time scale; the next step does so during its first two seconds.
    if (hud->inventory && hud->inventory->Toggle()) {
        HideOtherItemButtons();
        ShowSkip(false);
        HideMessage();
        SetShopButtonEnabled(false);
        Enter(&Self::CastMinerHustleToGiveYourWorkersATemproraryBoost);
    }
}

void Self::CastMinerHustleToGiveYourWorkersATemproraryBoost() {
    FixCamera(true);
    Hud* hud = Hud::Instance;
    if (timeInState < 2.0f) {
        world().time().setTimeScale(1.0f);
    } else {
        if (hud && hud->inventory)
            if (InventoryCard* card = hud->inventory->CardOf(kGoldRush)) ArrowAt(card->button);
        Show("ambush_cast");
        if (timeInState > 4.0f) SlowDown();
    }
    // Repeated every frame, so a card turned on while the step waits is hidden again.
    HideOtherItemButtons();
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam || !gc->FriendlyTeam->IsSpellActive(kGoldRush)) return;
    hustlesToSubtract = 0;
    world().time().setTimeScale(1.0f);
    HideMessage();
    SetShopButtonEnabled(true);
    HideOtherItemButtons();
    // Must come before the loops below, which turn the unit buttons back on. The stance buttons
    // and the inventory toggle stay off.
    DisableAllInteractions();
    if (hud) {
        for (HudUnitButton* b : hud->unitBuildButtons)
            if (b && b->button) b->button->interactable = true;
        for (HudUnitButton* b : hud->teamUnitButtons)
            if (b && b->button) b->button->interactable = true;
        if (hud->inventory) hud->inventory->HideInventory();
    }
    Enter(&Self::OhNoTheAmbushIsStarting);
}

void Self::OhNoTheAmbushIsStarting() {
    if (timeInState > 6.0f) {
        if (Hud* hud = Hud::Instance; hud && hud->inventory && hud->inventory->Toggle()) hud->inventory->HideInventory();
        Show("ambush_ambush");
        // Enemies are let in from here until the player garrisons, which is the wave the archers
        // then have to kill.
        pauseSpawnGroups = false;
        FixCamera(false);
    }
    if (timeInState > 10.0f) {
        HideMessage();
        Enter(&Self::GarrisonYourTroops);
    }
}

void Self::GarrisonYourTroops() {
    FixCamera(true);
    Show("ambush_garrison");
    Hud* hud = Hud::Instance;
    if (hud) {
        // The cast gives both branches one pointer type; the button is used when there is no
        // toggle.
        ArrowAt(hud->garrisonButton.toggle ? static_cast<engine::ui::Widget*>(hud->garrisonButton.toggle)
                                           : hud->garrisonButton.button);
        SetStanceInteractable(hud->garrisonButton, true);
    }
    if (timeInState > 2.0f) SlowDown();
    const GameController* gc = Controller();
    // Tests the team's stance rather than the button, so the step ends only once the order has
    // taken effect.
    if (gc && gc->FriendlyTeam && gc->FriendlyTeam->stance == Stance::GARRISON) {
        HideMessage();
        world().time().setTimeScale(1.0f);
        // Stops further groups, so the enemy's military count can fall to zero in the next step.
        pauseSpawnGroups = true;
        Enter(&Self::WaitForArchersToKillTheOpponents);
    }
}

void Self::WaitForArchersToKillTheOpponents() {
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam) return;
    Hud* hud = Hud::Instance;
    // This branch repeats each frame until the player leaves the garrison. The defend button the
    // arrow points at works only after EnableAllInteractions here.
    if (gc->EnemyTeam->militaryPopulation == 0) {
        SlowDown();
        Show("ambush_survived");
        if (hud)
            ArrowAt(hud->defendButton.toggle ? static_cast<engine::ui::Widget*>(hud->defendButton.toggle)
                                             : hud->defendButton.button);
        EnableAllInteractions();
        CastleArchers::SPECIAL_NUM = 0;
        GameController::ShowBattleReward();
    }
    if (gc->FriendlyTeam->stance != Stance::GARRISON) {
        world().time().setTimeScale(1.0f);
        pauseSpawnGroups = false;
        if (hud) SetStanceInteractable(hud->attackButton, true);
        Enter(&Self::EnterAmbush);
    }
}

// Reached as a step after the lessons or called directly by SkipTutorial, so it sets up everything
// the fight needs without relying on an earlier step.
void Self::EnterAmbush() {
    HideMessage();
    TutorialArrow::HideInstance();
    timeElapsed = 0.0f;
    PlayMusic(backgroundMusic, true);
    pauseSpawnGroups = false;
    // The mark is saved at once, before the battle is decided, so a lost battle still allows
    // skipping next time. A failed save is only logged and the fight goes on.
    if (platform::PreferencesStore* prefs = GamePrefs::store()) {
        prefs->setInt(kSeenKey, 1);
        if (engine::Status saved = prefs->save(); !saved)
            engine::logger("battle")->warn("the ambush's mark was not saved: {}", saved.error());
    }
    if (Hud* hud = Hud::Instance; hud && hud->inventory) hud->inventory->UpdateInventory();
    EnableAllInteractions();
    Enter(&Self::Ambush, false);
}

void Self::Ambush() {
    timeElapsed += world().time().deltaTime();
    sky.Place(timeElapsed, timeForSunToSet);
    GameController* gc = Controller();
    // The order is given again on every frame of the fight, not just at its start.
    if (gc && gc->EnemyTeam) gc->EnemyTeam->Attack(1, {}, true);
    isInRailsTutorial = false;
    // The flag limits the tip to one showing, the first time gold rises above kStockpileGold.
    if (!hasShownBuildSomeUnitsTip && gc && gc->FriendlyTeam && gc->FriendlyTeam->gold > kStockpileGold) {
        hasShownBuildSomeUnitsTip = true;
        Show("ambush_stockpile");
        DelayedHideTips();
    }
}

void Self::SkipTutorial() {
    // Once the fight has begun a press does nothing; otherwise each one would add gold and units
    // again and restart the sunset clock.
    if (state == &Self::Ambush || state == &Self::EnterAmbush) return;
    CastleArchers::SPECIAL_NUM = 0;
    SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono", 1.0f);
    HideMessage();
    // The skipped step may have been slowing time, so normal speed is restored here.
    world().time().setTimeScale(1.0f);
    EnableAllInteractions();
    ShowSkip(false);
    if (GameController* gc = Controller(); gc && gc->FriendlyTeam) {
        gc->FriendlyTeam->gold += kSkipGold;
        for (int i = 0; i < 2; ++i) gc->FriendlyTeam->BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    }
    // Called directly, so the next Tick already runs Ambush. A free gold rush not yet cast stays
    // owed and is still taken back when the level is destroyed.
    EnterAmbush();
    GameController::ShowBattleReward();
}

std::string Self::StepName() const {
    // Pairs each step's function with its name; a new step needs its own row here to be named.
    static const std::pair<State, const char*> kSteps[] = {
        {&Self::Begin, "Begin"},
        {&Self::LetsGatherSomeResources, "LetsGatherSomeResources"},
        {&Self::WhatIsTheInventory, "WhatIsTheInventory"},
        {&Self::CastMinerHustleToGiveYourWorkersATemproraryBoost, "CastMinerHustleToGiveYourWorkersATemproraryBoost"},
        {&Self::OhNoTheAmbushIsStarting, "OhNoTheAmbushIsStarting"},
        {&Self::GarrisonYourTroops, "GarrisonYourTroops"},
        {&Self::WaitForArchersToKillTheOpponents, "WaitForArchersToKillTheOpponents"},
        {&Self::EnterAmbush, "EnterAmbush"},
        {&Self::Ambush, "Ambush"},
    };
    return StepNameOf(kSteps, state);
}

}  // namespace ardenfall
