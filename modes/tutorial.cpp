/*
 * Runs the tutorial battle as a chain of steps, where `state` points to the member function that
 * Tick calls on each fixed step. A step polls the HUD, the teams and the selection, repeats its
 * hint while it waits, and calls Enter once its condition holds. Waiting times are measured from
 * stateChangeTime, which Enter may or may not restamp. Begin locks buttons and stops the statues'
 * income, and later steps or SkipTutorial give them back. Both the played route and the skip end
 * in Finish, then in the idle Finish2.
 */
#include "modes/tutorial.h"

#include <algorithm>
#include <limits>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/mines.h"
#include "battle/control/user_interface.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "battle/kinds/miner/miner_ai.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using enum UnitType;

GameController* Controller() { return GameController::Instance; }

// A stance control may be built as a toggle or as a plain button; the toggle wins when both are
// set. The result is null when neither is, so callers check it or pass it on as a pointer.
engine::ui::Selectable* ToggleWidget(const HudStanceButton& b) {
    if (b.toggle) return b.toggle;
    return b.button;
}

void SetInteractable(const HudStanceButton& b, bool on) {
    if (engine::ui::Widget* w = ToggleWidget(b)) w->interactable = on;
}

// Counts living units of one kind; null entries and the dead, which may still be in the list, are
// passed over.
std::int32_t AliveOfKind(const Team& side, UnitType kind) {
    return static_cast<std::int32_t>(std::count_if(side.units.begin(), side.units.end(), [kind](const Unit* u) {
        return u && u->type == kind && !u->IsDead();
    }));
}

// Checks the class as well as the type tag, which is what lets SelectMiner use a static_cast
// afterwards.
bool IsMiner(const Unit* unit) { return unit && unit->type == MINER && dynamic_cast<const Miner*>(unit); }

// Gives null for a null unit, a unit without an AI and a unit run by another kind of AI, so one
// check at the call site covers all three.
MinerAi* MinerAiOf(Unit* unit) { return unit ? dynamic_cast<MinerAi*>(unit->ai.get()) : nullptr; }

Unit* Selected() { return UserInterface::instance ? UserInterface::instance->UnitSelected() : nullptr; }

void Select(Unit* unit) {
    if (UserInterface::instance) UserInterface::instance->UnitSelected(unit);
}

}  // namespace

// Walks the subtree depth first and appends the action to what a button already does. A second
// call on the same root would append it again and run it twice per click, so Tick guards its call
// with skipBound_.
void BindSkipButtons(engine::ui::Widget& root, const std::function<void()>& action) {
    if (auto* b = dynamic_cast<engine::ui::Button*>(&root)) b->onClick.push_back(action);
    for (const auto& child : root.children())
        if (child) BindSkipButtons(*child, action);
}

void Tutorial::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // A repeated call finds the name already registered and leaves the registry alone.
    if (registry.find("Tutorial")) return;
    registry.add<Tutorial>("Tutorial").base<Level>();
}

// Either sign is enough: the saved mark, or campaign progress of 3 or more in the best save file.
// Without a preferences store, progress alone decides.
bool Tutorial::IsReturningPlayer() {
    const platform::PreferencesStore* prefs = GamePrefs::store();
    const bool seen = prefs && prefs->getInt(kSeenKey, 0) == 1;
    return seen || Progress().BestCampaignProgressOverSaveFiles() >= 3;
}

float Tutorial::Now() const { return world().time().time(); }

// With `stamp` false the clock of the previous step keeps running. For example, a player who takes
// 3 seconds to select the miner enters MineGold with Elapsed() already at 3, so its one-second
// wait is over at once.
void Tutorial::Enter(State next, bool stamp) {
    state = next;
    if (stamp) stateChangeTime = Now();
}

void Tutorial::start() {
    state = &Tutorial::Begin;
    stateChangeTime = Now();
}

void Tutorial::fixedUpdate() {
    const GameController* gc = Controller();
    // Steps touch teams and HUD, so nothing runs until the controller is ready. Tick does not
    // check inited() itself; a direct caller has to see to that.
    if (!gc || !gc->inited()) return;
    Tick();
}

void Tutorial::Tick() {
    const GameController* gc = Controller();
    if (!gc) return;
    // The HUD may not exist yet on the first steps, so binding is tried on each tick until it
    // succeeds once.
    if (!skipBound_ && Hud::Instance && Hud::Instance->skipTutorialButton) {
        // Every button under the skip object skips: the look may hold more than one.
        skipBound_ = true;
        BindSkipButtons(*Hud::Instance->skipTutorialButton, [this] { SkipTutorial(); });
    }
    // A step that calls Enter changes `state` while it runs; the new step first runs on the next
    // tick.
    if (state) (this->*state)();
    // With two or more military units the enemy has its purse emptied on every tick, after the
    // step has run, so it cannot save up for more. The rule stays in force after the last step
    // too.
    if (Team* enemy = gc->EnemyTeam; enemy && enemy->militaryPopulation >= 2) enemy->Gold(0);
}

void Tutorial::FrameStep() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    // The base class steps first, so the block button is hidden last and stays hidden even if
    // something turned it on since the previous frame.
    Level::FrameStep();
    if (Hud* hud = Hud::Instance; hud && hud->minerControls && hud->minerControls->blockButton)
        hud->minerControls->blockButton->active = false;
}

void Tutorial::LoadAi() {
    Level::LoadAi();
    if (Hud* hud = Hud::Instance; hud && hud->inventoryHud) hud->inventoryHud->setActive(false);
}

// Steps call this on every tick, so a term that is already showing returns early instead of
// starting the message anew.
void Tutorial::Show(const std::string& term) {
    if (tutorialMessage == term) return;
    ShowTutorialMessage(term, false);
}

void Tutorial::Hide() {
    if (!tutorialMessage.empty()) HideTutorialMessage();
}

// Steps mostly repeat this call per tick with a life of 0.1 seconds, which lets the arrow lapse by
// itself once the step stops asking for it.
void Tutorial::PointAt(const engine::ui::Widget* widget, float distance, float timeToLive) {
    TutorialArrow::PointInstanceAtWidget(widget, distance, timeToLive);
}

void Tutorial::ShowSkipButton(bool shown) {
    if (Hud* hud = Hud::Instance; hud && hud->skipTutorialButton) hud->skipTutorialButton->active = shown;
}

// Sets all three stance controls together: a false argument locks its control, it does not leave
// it as it was.
void Tutorial::SetTogglesInteractable(bool attack, bool defend, bool garrison) {
    Hud* hud = Hud::Instance;
    if (!hud) return;
    SetInteractable(hud->attackButton, attack);
    SetInteractable(hud->defendButton, defend);
    SetInteractable(hud->garrisonButton, garrison);
}

void Tutorial::SetBuildButtonInteractable(int slot, bool interactable) {
    Hud* hud = Hud::Instance;
    // Null entries are tolerated but the index is not checked, so `slot` must be within
    // unitBuildButtons. The steps use 0 and 1, which Begin has waited for.
    if (!hud || !hud->unitBuildButtons[slot] || !hud->unitBuildButtons[slot]->button) return;
    hud->unitBuildButtons[slot]->button->interactable = interactable;
}

void Tutorial::ResetBuildButtonColour(int slot) {
    Hud* hud = Hud::Instance;
    if (!hud || !hud->unitBuildButtons[slot] || !hud->unitBuildButtons[slot]->button) return;
    hud->unitBuildButtons[slot]->button->color = engine::Color::white();
}

// Lifts the locks set by the steps, whichever of them were in force, so it can be called from any
// point of the lesson. It also turns the statues' passive income back on, which Begin had stopped
// for both sides.
void Tutorial::EnableAllInteractions() {
    Hud* hud = Hud::Instance;
    if (hud) {
        for (HudUnitButton* b : hud->unitBuildButtons)
            if (b && b->button) b->button->interactable = true;
        for (HudUnitButton* b : hud->teamUnitButtons)
            if (b && b->button) b->button->interactable = true;
        SetTogglesInteractable(true, true, true);
        if (hud->deselectButton) hud->deselectButton->interactable = true;
    }
    if (UserInterface::instance) UserInterface::instance->isUnitSelectionEnabled = true;
    if (const GameController* gc = Controller())
        for (Team* side : {gc->FriendlyTeam, gc->EnemyTeam})
            if (side && side->statue) side->statue->isPassiveIncomeEnabled = true;
}

// Builds one unit per list entry, so a repeated kind is meant: {ARCHER, MINER, MINER} gives one
// archer and two miners.
void Tutorial::BuildAtOnce(bool friendly, std::initializer_list<UnitType> kinds) {
    const GameController* gc = Controller();
    Team* side = gc ? (friendly ? gc->FriendlyTeam : gc->EnemyTeam) : nullptr;
    if (!side) return;
    for (UnitType kind : kinds) side->BuildUnit(kind, true, nullptr, nullptr, 1);
}

void Tutorial::RestoreSelectedMiner() {
    // The weak reference may be empty or the miner dead, and then there is nothing to restore. The
    // saved rate is valid only after SelectMiner has stored it.
    if (auto* miner = dynamic_cast<Miner*>(minerSelected.get()); miner && !miner->IsDead()) {
        miner->amountMinedPerHit = originalAmountMinedPerHit;
        if (MinerAi* ai = MinerAiOf(miner)) ai->isAbleToMine = true;
    }
}

void Tutorial::SkipTutorial() {
    if (state == &Tutorial::Finish || state == &Tutorial::Finish2) return;  // a second tap skips nothing
    SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono", 1.0f);
    BuildAtOnce(false, {ARCHER, MINER, MINER});
    BuildAtOnce(true, {MINER, MINER, ZAZEVOVARO, ZAZEVOVARO});
    // A skip in the middle of the mining lesson gives the miner its own rate and AI back.
    if (state == &Tutorial::MineGold) RestoreSelectedMiner();
    // BuildMiner stops the miners' own work before one is selected, so a skip at that point has to
    // release every miner on the friendly side, not just the lesson's one.
    if (const GameController* gc = Controller(); gc && gc->FriendlyTeam)
        for (Unit* u : gc->FriendlyTeam->units)
            if (MinerAi* ai = MinerAiOf(u)) ai->isAbleToMine = true;
    ShowSkipButton(false);
    // The change of state comes after the MineGold check above, which reads the step being left.
    // It also makes a further tap return at the top.
    Enter(&Tutorial::Finish, false);
    Hide();
    TutorialArrow::HideInstance();
    EnableAllInteractions();
    GameController::ShowBattleReward();
}

// --- the steps

void Tutorial::Begin() {
    Hud* hud = Hud::Instance;
    if (!hud) return;
    const int buttons = static_cast<int>(std::count_if(hud->unitBuildButtons.begin(), hud->unitBuildButtons.end(),
                                                       [](const HudUnitButton* b) { return b && b->button; }));
    // The count comes first: two usable buttons prove that indexes 0 and 1 exist before they are
    // read. Until the HUD has them the method returns and Begin is tried again on the next tick.
    if (buttons < 2 || !hud->unitBuildButtons[0] || !hud->unitBuildButtons[1]) return;
    // Locks the second slot and the stances, which leaves the first slot, the miner, as the build
    // button to press.
    SetBuildButtonInteractable(1, false);
    SetTogglesInteractable(false, false, false);
    // For a team that is not classic the extra unit buttons are hidden during the lesson; Finish
    // decides whether they come back.
    if (const OnlinePort::HudUnitTeam* team = Online().CurUnitTeam(); team && !team->useClassic)
        for (HudUnitButton* b : hud->teamUnitButtons)
            if (b && b->button) b->button->active = false;
    Enter(&Tutorial::BuildMiner, true);
    // With no passive income the purse moves by what the lesson itself does, so later checks on
    // gold are not met by mere waiting.
    if (const GameController* gc = Controller())
        for (Team* side : {gc->FriendlyTeam, gc->EnemyTeam})
            if (side && side->statue) side->statue->isPassiveIncomeEnabled = false;
    isInRailsTutorial = true;
    ShowSkipButton(IsReturningPlayer());
}

void Tutorial::BuildMiner() {
    const GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    if (!friendly) return;
    // Once the purse is below the price of a miner the skip button goes: 150 still keeps it, 149
    // hides it. It is brought back after the swipe step.
    if (friendly->Gold() < kMinerGold) ShowSkipButton(false);
    bool found = false;
    // The loop does not stop at the first match: every living miner is halted and placed, and the
    // step changes as soon as there is one.
    for (Unit* u : friendly->units) {
        if (!u || u->type != MINER || u->IsDead()) continue;
        found = true;
        // Keeps the miner from going to work by itself, since the player is to steer it in
        // MineGold.
        if (MinerAi* ai = MinerAiOf(u)) ai->isAbleToMine = false;
        Enter(&Tutorial::SelectMiner, true);
        const engine::Vec3 p = u->Position();
        const float wallX = friendly->wall ? friendly->wall->transform().position().x : p.x;
        const float top = BattlefieldPresenter::BattlefieldTop;
        const float bottom = BattlefieldPresenter::BattlefieldBottom;
        // Places the miner 3 units to the left of the wall, or of its own x when there is no wall,
        // and 80% of the way from the top of the field to the bottom. With top 2 and bottom -3
        // that is 2 + (-5 * 0.8) = -2. The depth is kept.
        u->SetPosition({wallX - 3.0f, top + (bottom - top) * 0.8f, p.z});
        ShowSkipButton(false);
        ResetBuildButtonColour(0);
    }
    // The step has already changed, so the build hint below must not be shown or hidden on its
    // behalf.
    if (found) return;
    // The hint waits a second and gives way while a miner is in the queue, so the player is not
    // told to build what is already on its way.
    if (Elapsed() > 1.0f && friendly->NumberOfUnitsInBuildQueue(MINER, 1) == 0) {
        if (Hud* hud = Hud::Instance; hud && hud->unitBuildButtons[0]) PointAt(hud->unitBuildButtons[0]->button, 0.1f, 0.1f);
        Show("tutorial_build_miner");
    } else {
        Hide();
    }
}

void Tutorial::SelectMiner() {
    const GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    if (!friendly) return;
    // The text comes at 2 seconds and the arrow half a second later, so a player who selects
    // quickly sees neither.
    if (Elapsed() > 2.0f) Show("tutorial_select_miner");
    if (Elapsed() > 2.5f) {
        if (friendly->units.empty()) {
            engine::logger("battle")->warn("FriendlyTeam.units is null ");
            return;
        }
        if (TutorialArrow::Instance && friendly->units.front())
            TutorialArrow::Instance->PointAtWorldPosition(friendly->units.front()->UnitCenter(), 0.5f, 0.1f);
    }
    Unit* selected = Selected();
    if (!selected) return;
    // Selecting some other unit does not end the step; it is logged and the wait goes on.
    if (!IsMiner(selected)) {
        engine::logger("battle")->warn("SelectMiner not miner {}", static_cast<int>(selected->type));
        return;
    }
    auto* miner = static_cast<Miner*>(selected);
    minerSelected = miner;
    // The clock is not restamped, so the wait in MineGold counts from the start of this step.
    Enter(&Tutorial::MineGold, false);
    // The rate must be saved before the next line overwrites it, as RestoreSelectedMiner writes
    // this value back.
    originalAmountMinedPerHit = miner->amountMinedPerHit;
    // Makes three hits enough to fill the bag. A bag of 100 gives 100 / 3 + 1 = 34 per hit, 102 in
    // three; without the 1, three hits of 33 would stop at 99.
    miner->amountMinedPerHit = miner->bagSize / 3 + 1;
    if (Hud* hud = Hud::Instance; hud && hud->minerControls && hud->minerControls->blockButton)
        hud->minerControls->blockButton->active = false;
}

void Tutorial::MineGold() {
    GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    if (!friendly) return;
    auto* miner = dynamic_cast<Miner*>(minerSelected.get());
    if (!miner || miner->IsDead()) {
        // The lesson's miner fell: the player trains another, with the purse for it (the
        // statues earn nothing during the lesson, so the step could never be done again).
        minerSelected = nullptr;
        if (friendly->Gold() < kMinerGold) friendly->Gold(kMinerGold);
        Enter(&Tutorial::BuildMiner, true);
        return;
    }
    if (Elapsed() > 1.0f) {
        Show("tutorial_mine_gold");
        // With no mine the step ends here, before the checks that could complete it, which is why
        // the level needs at least one.
        if (!gc->Mines() || gc->Mines()->mines.empty()) {
            engine::logger("battle")->warn("Mines.mines is null ");
            return;
        }
        const engine::Vec3 at = miner->Position();
        Mine* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (Mine* m : gc->Mines()->mines) {
            if (!m) continue;
            const engine::Vec3 mp = m->transform().position();
            // The squared distance is enough to compare mines, so no root is taken: offsets of 3
            // and 4 give 25. On a tie the earlier mine is kept.
            const float d = (mp.x - at.x) * (mp.x - at.x) + (mp.y - at.y) * (mp.y - at.y) + (mp.z - at.z) * (mp.z - at.z);
            if (d < best) best = d, nearest = m;
        }
        Hud* hud = Hud::Instance;
        Controls* controls = hud ? hud->minerControls : nullptr;
        if (controls && nearest) {
            // In reach of the mine the arrow shows the attack button. Out of reach it shows the
            // joystick, but only while the miner stands nearly still, so it does not nag a player
            // who is already steering.
            if (miner->CanMine(nearest)) {
                PointAt(controls->attackButton, 1.0f, 0.1f);
            } else if (!miner->rigidbody2d || miner->rigidbody2d->velocity().length() < 0.1f) {
                PointAt(controls->joystick ? controls->joystick->joystick : nullptr, 1.0f, 0.1f);
            }
        }
    }
    // The miner's controls are needed for this lesson, so a lost selection is put back on the next
    // tick.
    if (!Selected()) Select(miner);
    // A full bag completes the step, and so does a purse above 100: 101 passes, 100 does not. The
    // miner then gets its usual rate and its own AI back.
    if (miner->IsBagFull() || friendly->Gold() > 100) {
        Enter(&Tutorial::DeselectMiner, true);
        RestoreSelectedMiner();
    }
}

void Tutorial::DeselectMiner() {
    const GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    Hud* hud = Hud::Instance;
    if (!friendly) return;
    if (Elapsed() > 1.0f) {
        Show("tutorial_deselect_miner");
        if (hud) PointAt(hud->deselectButton, 0.5f, 0.1f);
    }
    // Having nothing selected is the whole condition, so a quick player moves on before the hint
    // has appeared.
    if (Selected()) return;
    Enter(&Tutorial::BuildTwoZazevovaro, true);
    // Sets the purse to a fixed amount for the two units of the next step, so it does not depend
    // on how much was mined.
    friendly->Gold(250);
    if (hud && hud->deselectButton) hud->deselectButton->color = engine::Color::white();
}

void Tutorial::BuildTwoZazevovaro() {
    const GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    if (!friendly || Elapsed() <= 1.0f) return;
    const std::int32_t standing = friendly->NumberOfUnitsOfType(ZAZEVOVARO, 1);
    // Adds the whole build queue, of whatever kind, to the units standing. With none standing and
    // one queued, n is 1: the text stays, but the arrow is gone because `queued` is no longer 0.
    const std::int32_t n = standing + static_cast<std::int32_t>(friendly->buildQueue.size());
    const std::int32_t queued = friendly->NumberOfUnitsInBuildQueue(ZAZEVOVARO, 1);
    if (n <= 1) {
        Show("tutorial_build_zazevovaro_1");
        if (queued == 0)
            if (Hud* hud = Hud::Instance; hud && hud->unitBuildButtons[1]) PointAt(hud->unitBuildButtons[1]->button, 0.2f, 0.1f);
    }
    // Queued units do not count here; two must be alive at the same time, so a loss means building
    // another.
    if (AliveOfKind(*friendly, ZAZEVOVARO) >= 2) {
        Enter(&Tutorial::Attack, true);
        Hide();
        ResetBuildButtonColour(1);
    }
    // Slot 1 opens after the first second and slot 0 closes, so the gold cannot go on miners. Slot
    // 0 stays locked until EnableAllInteractions.
    SetBuildButtonInteractable(1, true);
    SetBuildButtonInteractable(0, false);
}

void Tutorial::Attack() {
    const GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    Hud* hud = Hud::Instance;
    if (!friendly || !hud) return;
    // For the first 6 seconds the attack control is held locked on every tick; then it opens
    // together with its hint.
    const bool open = Elapsed() > 6.0f;
    SetInteractable(hud->attackButton, open);
    if (open) {
        Show("tutorial_attack");
        PointAt(ToggleWidget(hud->attackButton), 1.5f, 0.1f);
    }
    // Looks at the team's stance, not at the click, so the step follows the order actually in
    // force. From here on all three stances are open.
    if (friendly->stance == Team::Stance::ATTACK) {
        Enter(&Tutorial::SwipeToMoveScreenAndLookAtEnemyCastle, true);
        if (engine::ui::Selectable* w = ToggleWidget(hud->attackButton)) w->color = engine::Color::white();
        SetTogglesInteractable(true, true, true);
    }
}

void Tutorial::SwipeToMoveScreenAndLookAtEnemyCastle() {
    const GameController* gc = Controller();
    Hud* hud = Hud::Instance;
    if (!gc) return;
    if (Elapsed() > 2.0f) {
        Select(nullptr);
        Show("tutorial_swipe");
        if (hud && hud->swipeAnimation) hud->swipeAnimation->active = true;
    }
    bool inView = false;
    if (gc->EnemyTeam && gc->EnemyTeam->statue && gc->gameCamera) {
        const float statueX = gc->EnemyTeam->statue->transform().position().x;
        // Tests the right edge of the view alone: with the camera at 10 and a screen 20 wide the
        // edge is at 20, so a statue at 19 counts as seen and one at 20 does not.
        inView = statueX < gc->gameCamera->x() + gc->gameCamera->ScreenWidth() / 2.0f;
    }
    // After 8 seconds the lesson goes on even if the view was not moved, or if there is no statue
    // or camera to test.
    if (!inView && Elapsed() <= 8.0f) return;
    world().time().setTimeScale(1.0f);
    if (hud && hud->swipeAnimation) hud->swipeAnimation->active = false;
    Enter(&Tutorial::KillTheStatue, true);
    // Gives both sides some units for the open battle, and from here the skip button is shown to
    // new players as well.
    BuildAtOnce(false, {ARCHER, MINER, MINER});
    BuildAtOnce(true, {MINER});
    ShowSkipButton(true);
    GameController::ShowBattleReward();
}

void Tutorial::KillTheStatue() {
    // For 5 seconds the goal is shown and any selection is cleared on each tick; only then is full
    // control handed over.
    if (Elapsed() <= 5.0f) {
        Show("tutorial_kill_statue");
        Select(nullptr);
        return;
    }
    Hide();
    EnableAllInteractions();
    Enter(&Tutorial::WaitToShowTipForBuildingUnits, true);
    // The mark is written here and not at the end, so a player who leaves during the late tips
    // still counts as returning. A failed save is logged and the battle goes on.
    if (platform::PreferencesStore* prefs = GamePrefs::store()) {
        prefs->setInt(kSeenKey, 1);
        if (engine::Status saved = prefs->save(); !saved)
            engine::logger("battle")->warn("the tutorial's mark was not saved: {}", saved.error());
    }
}

void Tutorial::WaitToShowTipForBuildingUnits() {
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam) return;
    // The late tips wait on losses a scripted run never has: the computer that takes over
    // needs none of them.
    if (friendlyAiAfterFinish) {
        Enter(&Tutorial::PrepareToFinish, false);
        return;
    }
    // Both must hold, more than 10 seconds and at least two units lost, so a player who is doing
    // well is not interrupted.
    if (Elapsed() > 10.0f && gc->FriendlyTeam->unitsLost >= 2) {
        Show("tutorial_build_up");
        Enter(&Tutorial::HideBolsterArmyMessage, true);
    }
}

void Tutorial::HideBolsterArmyMessage() {
    // The text was shown by the previous step; this one keeps the arrow on the second build slot
    // for 4 seconds, then takes the text away.
    if (Hud* hud = Hud::Instance; hud && hud->unitBuildButtons[1]) PointAt(hud->unitBuildButtons[1]->button, 0.5f, 0.1f);
    if (Elapsed() > 4.0f) {
        Hide();
        Enter(&Tutorial::TipDefend, true);
    }
}

void Tutorial::TipDefend() {
    const GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    Hud* hud = Hud::Instance;
    if (!friendly || !hud) return;
    // Meant for an attack that is failing: four or more lost, still attacking, and a military
    // population of 2 or less. All stances but defend are then locked until the player takes it.
    if (friendly->unitsLost >= 4 && friendly->stance == Team::Stance::ATTACK && friendly->militaryPopulation <= 2) {
        Show("tutorial_defend_tip");
        PointAt(ToggleWidget(hud->defendButton), 1.5f, 0.1f);
        SetTogglesInteractable(false, true, false);
    }
    // Tested apart from the tip, so a player who defends unprompted moves on without seeing it.
    if (friendly->stance == Team::Stance::DEFEND) {
        Enter(&Tutorial::HideDefend, true);
        SetTogglesInteractable(true, true, true);
        PointAt(ToggleWidget(hud->defendButton), 1.5f, 0.0f);
    }
}

void Tutorial::HideDefend() {
    Hide();
    // Leaves a pause of 4 seconds before the end; the steps that follow do not read the clock, so
    // it is not restamped.
    if (Elapsed() > 4.0f) Enter(&Tutorial::PrepareToFinish, false);
}

void Tutorial::PrepareToFinish() {
    Hide();
    isInRailsTutorial = false;
    Enter(&Tutorial::Finish, false);
}

void Tutorial::Finish() {
    Hud* hud = Hud::Instance;
    if (const OnlinePort::HudUnitTeam* team = Online().CurUnitTeam(); hud && team && !team->useClassic) {
        // Looks for a kind beyond the two taught here. A team of MINER and ZAZEVOVARO keeps the
        // lesson's two buttons; with an ARCHER added, the team's own buttons replace them.
        const bool hasOther = std::any_of(team->types.begin(), team->types.end(), [](UnitType t) {
            return t != ZAZEVOVARO && t != MINER && t != NONE;
        });
        if (hasOther) {
            for (HudUnitButton* b : hud->teamUnitButtons)
                if (b && b->button) b->button->active = true;
            for (int slot : {0, 1})
                if (hud->unitBuildButtons[slot] && hud->unitBuildButtons[slot]->button)
                    hud->unitBuildButtons[slot]->button->active = false;
        }
    }
    if (friendlyAiAfterFinish)
        if (const GameController* gc = Controller(); gc && gc->FriendlyTeam) CreateTeamAi(gc->FriendlyTeam);
    // Moving on at once makes the work above run a single time, though steps are called on every
    // tick.
    Enter(&Tutorial::Finish2, false);
}

// Deliberately empty: it is the resting state for the remainder of the battle, and SkipTutorial
// recognises it as finished.
void Tutorial::Finish2() {}

std::string Tutorial::StepName() const {
    struct Named {
        State step;
        const char* name;
    };
    // A step missing from this table would be reported as "", the same as a level that has not
    // started, so a new step needs a row here.
    static const Named kSteps[] = {
        {&Tutorial::Begin, "Begin"},
        {&Tutorial::BuildMiner, "BuildMiner"},
        {&Tutorial::SelectMiner, "SelectMiner"},
        {&Tutorial::MineGold, "MineGold"},
        {&Tutorial::DeselectMiner, "DeselectMiner"},
        {&Tutorial::BuildTwoZazevovaro, "BuildTwoZazevovaro"},
        {&Tutorial::Attack, "Attack"},
        {&Tutorial::SwipeToMoveScreenAndLookAtEnemyCastle, "SwipeToMoveScreenAndLookAtEnemyCastle"},
        {&Tutorial::KillTheStatue, "KillTheStatue"},
        {&Tutorial::WaitToShowTipForBuildingUnits, "WaitToShowTipForBuildingUnits"},
        {&Tutorial::HideBolsterArmyMessage, "HideBolsterArmyMessage"},
        {&Tutorial::TipDefend, "TipDefend"},
        {&Tutorial::HideDefend, "HideDefend"},
        {&Tutorial::PrepareToFinish, "PrepareToFinish"},
        {&Tutorial::Finish, "Finish"},
        {&Tutorial::Finish2, "Finish2"},
    };
    for (const Named& n : kSteps)
        if (n.step == state) return n.name;
    return "";
}

}  // namespace ardenfall
