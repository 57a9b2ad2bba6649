/*
 * Plays a scripted lesson as a state machine: _state points at the member function of the current
 * step and _timeInState counts its seconds. fixedUpdate runs the step through Tick once the battle
 * is inited, and steps hand over to one another with Enter. FrameStep moves the camera, slows the
 * game in the two steps that wait for the player and ends them once the player acts, while
 * lateUpdate hides HUD parts again. Steps repeat their orders on each tick, so the helpers must
 * bear being called many times over. Finish and SkipTutorial both end in CompleteTutorial, which
 * hands the controls back.
 */
#include "modes/rodurivu_tutorial.h"

#include <algorithm>
#include <cmath>

#include "battle/ai/unit_ai.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/user_interface.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "battle/kinds/miner/miner.h"
#include "battle/ports/online_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "modes/step_names.h"
#include "modes/tutorial.h"
#include "platform/loc/localizer.h"
#include "progress/global_record.h"
#include "progress/tuning.h"
#include "startup/language_test.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using enum UnitType;
using Self = ZazevovaroLevelRodurivuTutorial;

GameController* Controller() { return GameController::Instance; }

// Null stands both for no selection and for no interface, so DeselectRodurivu moves on in either
// case.
Unit* Selected() { return UserInterface::instance ? UserInterface::instance->UnitSelected() : nullptr; }

void Select(Unit* unit) {
    if (UserInterface::instance) UserInterface::instance->UnitSelected(unit);
}

void RunTo(Unit* unit, float x, float y) {
    if (!unit || unit->IsDead()) return;
    if (auto* ai = dynamic_cast<UnitAi*>(unit->ai.get())) ai->RunToPosition({x, y}, true, true, true);
}

bool Alive(const Unit* u) { return u && !u->IsDead(); }

float XOf(const engine::Object* o) { return o ? o->transform().position().x : 0.0f; }

void SetSelectable(const HudStanceButton& b, bool on) {
    if (b.toggle) b.toggle->interactable = on;
    if (b.button) b.button->interactable = on;
}

// Null covers both no unit team and a team that uses the classic bar; callers then take the build
// buttons instead.
const OnlinePort::HudUnitTeam* UnitTeamNotClassic() {
    const OnlinePort::HudUnitTeam* team = Online().CurUnitTeam();
    return team && !team->useClassic ? team : nullptr;
}

// The unit-team button at the archer's place in the unit team, when it holds one.
HudUnitButton* TeamArcherButton(const Hud& hud, const OnlinePort::HudUnitTeam& team) {
    const auto it = std::find(team.types.begin(), team.types.end(), ARCHER);
    if (it == team.types.end()) return nullptr;
    // A place in types is also the place in teamUnitButtons: an archer third in the team gives
    // button 2, or null when the HUD holds just two buttons.
    const auto index = static_cast<std::size_t>(it - team.types.begin());
    return index < hud.teamUnitButtons.size() ? hud.teamUnitButtons[index] : nullptr;
}

// Counts usable buttons, not slots. A count above 2 proves the list has an index 2, but the entry
// there may still be null when a later one is filled, so callers test it as well.
int BuildButtonCount(const Hud& hud) {
    return static_cast<int>(std::count_if(hud.unitBuildButtons.begin(), hud.unitBuildButtons.end(),
                                          [](const HudUnitButton* b) { return b && b->button; }));
}

}  // namespace

void Self::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // A second call finds the name and adds nothing.
    if (registry.find("ZazevovaroLevelRodurivuTutorial")) return;
    registry.add<Self>("ZazevovaroLevelRodurivuTutorial").base<Level>();
}

std::optional<Self::Strategy> Self::StrategyNamed(std::string_view name) {
    if (name == "Standard") return Strategy::Standard;
    if (name == "LessMilitary") return Strategy::LessMilitary;
    if (name == "NeverAttacks") return Strategy::NeverAttacks;
    if (name == "LessMilitaryAndNeverAttacks") return Strategy::LessMilitaryAndNeverAttacks;
    return std::nullopt;
}

void Self::SetupLevel3Strategy() {
    const RemoteConfig* config = RemoteConfig::Instance();
    if (!config) return;
    // A text that names no strategy leaves _strategy as it was, which is Standard unless something
    // else set it.
    if (const auto s = StrategyNamed(config->level3AiStrategy)) _strategy = *s;
}

bool Self::EnemyAllowedToAttack() const {
    return _strategy != Strategy::NeverAttacks && _strategy != Strategy::LessMilitaryAndNeverAttacks;
}

// Under the two LessMilitary strategies the enemy may build while its military population is
// strictly below the player's: 2 against 3 allows it, 3 against 3 does not. Without both teams
// there is nothing to compare and the answer is no.
bool Self::ShouldEnemyAiBuildUnits() const {
    if (_strategy != Strategy::LessMilitary && _strategy != Strategy::LessMilitaryAndNeverAttacks) return true;
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam) return false;
    return gc->EnemyTeam->militaryPopulation < gc->FriendlyTeam->militaryPopulation;
}

bool Self::CanActivateAchievements() const { return _state == &Self::Finish; }

std::string Self::GetTransTip(const std::string& tip) {
    if (!LanguageNameIsChinese(platform::Localizer::global().currentLanguage())) return tip;
    struct Row {
        const char* key;
        const char* text;
    };
    static const Row kRows[] = {
        {"build", "开始训练一个弓箭手吧!"},
        {"training", "弓箭手正在训练中"},
        {"Select the Rodurivu", "点击这个弓箭手,就可以控制它了"},
        {"Swipe", "滑动手指,瞄准目标后然后松开，就可以向目标发射出弓"},
        {"Nice", "漂亮,直中目标，现在让我们取消控制弓箭手"},
        {"Awesome", "厉害!，现在让我们把敌人全部干光!"},
        {"Zazevovaro", "要射击的敌人在这里"},
    };
    // The first row whose key occurs in the tip wins, and case counts: "Nice shot! Tap here to
    // deselect the Rodurivu." passes over the "Select the Rodurivu" row because of its small s and
    // stops at "Nice". A tip reworded so that it holds no key is shown untranslated.
    for (const Row& r : kRows)
        if (tip.find(r.key) != std::string::npos) return r.text;
    return tip;
}

void Self::start() {
    SetupLevel3Strategy();
    _state = &Self::Begin;
    _timeInState = 0.0f;
}

// The time limits in the steps count from here. The calling step is not cut short: whatever
// follows Enter in it still runs, now with the new state and a zero clock.
void Self::Enter(State next) {
    _state = next;
    _timeInState = 0.0f;
}

void Self::fixedUpdate() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    Tick(world().time().fixedDeltaTime());
}

void Self::Tick(float seconds) {
    // The HUD may not be there on the first tick, so binding is tried again until the button is
    // found; the flag then keeps it from being bound twice.
    if (!skipBound_ && Hud::Instance && Hud::Instance->skipTutorialButton) {
        skipBound_ = true;
        BindSkipButtons(*Hud::Instance->skipTutorialButton, [this] { SkipTutorial(); });
    }
    // The clock moves after the step. A step entered from within Tick therefore first runs with
    // one tick already counted, while one entered from FrameStep first runs at zero.
    if (_state) (this->*_state)();
    _timeInState += seconds;
}

void Self::FrameStep() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    Level::FrameStep();
    if (_shouldMoveToACameraPosition) FixCameraToPosition(_cameraPosition, _lerpRate);
    // Frames come at real time even when the game is slowed: the player's action ends the
    // slow step at once, and the slow-down follows real seconds, not the rarer fixed steps.
    if (!LeaveSlowStepIfDone()) SlowDown();
}

void Self::lateUpdate() {
    Level::lateUpdate();
    Hud* hud = Hud::Instance;
    if (!hud || !isInRailsTutorial) return;
    const bool shooting = _state == &Self::WaitUntilEnemyIsKilled;
    if (shooting && hud->archerControls && hud->archerControls->joystick) {
        Joystick& stick = *hud->archerControls->joystick;
        // ToggleStuffForTutorial and the shooting step switch off the joystick's object; here its
        // widgets are hidden too, as the interface may have shown them again this frame.
        for (engine::ui::Widget* w : {stick.joystickBacking, stick.joystick})
            if (w) w->active = false;
        // The parent is hidden along with the stick unless it is the canvas itself, since that
        // would take everything else on the canvas away as well.
        if (engine::ui::Widget* area = stick.joystick ? stick.joystick->parent() : nullptr;
            area && !dynamic_cast<engine::ui::Canvas*>(area))
            area->active = false;
    }
    // The 0.8 s must match the delay in DeselectRodurivu. With a longer delay here, the button
    // that step switches on would be hidden again in the same frame.
    const bool deselectOffered = _state == &Self::Finish || _state == &Self::Finished ||
                                 (_state == &Self::DeselectRodurivu && _timeInState > 0.8f);
    if (!deselectOffered) {
        if (hud->deselectButton) hud->deselectButton->active = false;
        if (hud->selectedUnit) hud->selectedUnit->active = false;  // the deselect button's frame
    }
}

void Self::MoveToCameraPosition(float pos, float lerpRate) {
    _lerpRate = lerpRate;
    const GameController* gc = Controller();
    float lo = pos, hi = pos;
    if (gc && gc->screenEdgeLeft && gc->screenEdgeRight) {
        // Half a screen is kept between the target and each edge so the view does not pass the
        // field's end. With edges at -20 and 20 and a screen 16 wide, the range is -12 to 12 and a
        // target of 15 becomes 12.
        const float half = gc->gameCamera ? gc->gameCamera->ScreenWidth() / 2.0f : 0.0f;
        lo = XOf(gc->screenEdgeLeft) + half;
        hi = XOf(gc->screenEdgeRight) - half;
    }
    // On a field narrower than the screen the limits cross, which std::clamp does not allow, so
    // the middle is taken: edges at -5 and 5 with the same screen give 3 and -3, hence 0.
    _cameraPosition = lo <= hi ? std::clamp(pos, lo, hi) : (lo + hi) / 2.0f;
    _shouldMoveToACameraPosition = true;
}

void Self::Show(const std::string& tip) {
    const std::string text = GetTransTip(tip);
    // Compares the translated text, because that is what was handed on for display. Steps can thus
    // ask for their tip on each tick without starting the message anew.
    if (tutorialMessage == text) return;
    ShowTutorialMessage(text, false);
}

void Self::HideMessage() {
    if (!tutorialMessage.empty()) HideTutorialMessage();
}

void Self::ShowSkip(bool shown) {
    if (Hud* hud = Hud::Instance; hud && hud->skipTutorialButton) hud->skipTutorialButton->active = shown;
}

void Self::ToggleStuffForTutorial(bool isInTutorial) {
    // True when the lesson is over, so passing `off` to a control turns it on: during the lesson
    // the buttons, unit selection and passive income get false, and afterwards true.
    const bool off = !isInTutorial;
    Hud* hud = Hud::Instance;
    GameController* gc = Controller();
    if (hud) {
        for (const HudStanceButton* b : {&hud->attackButton, &hud->defendButton, &hud->garrisonButton})
            SetSelectable(*b, off);
        if (hud->archerControls && hud->archerControls->joystick) hud->archerControls->joystick->gameObject().setActive(off);
        if (hud->deselectButton) hud->deselectButton->active = off;
        if (hud->inventoryHud) hud->inventoryHud->setActive(off);
        for (HudUnitButton* b : hud->unitBuildButtons)
            if (b && b->button) b->button->interactable = off;
        if (UnitTeamNotClassic())
            for (HudUnitButton* b : hud->teamUnitButtons)
                if (b && b->button) b->button->interactable = off;
    }
    // Starting the lesson also shows the skip button; Begin hides it again right away, and the
    // shooting step brings it back.
    ShowSkip(isInTutorial);
    if (UserInterface::instance) UserInterface::instance->isUnitSelectionEnabled = off;
    if (gc) {
        if (gc->EnemyTeam) gc->EnemyTeam->IsAiDisabled(isInTutorial);
        for (Team* side : {gc->FriendlyTeam, gc->EnemyTeam})
            if (side && side->statue) side->statue->isPassiveIncomeEnabled = off;
    }
    // Runs in both directions, so a swordsman still alive when the lesson ends acts on his own
    // again. Begin calls this before building him and can hold him still afterwards.
    if (Alive(_enemy1.get())) _enemy1->IsAiDisabled(false);
    isInRailsTutorial = isInTutorial;
}

void Self::MoveEnemyZazevovaroToMiddleOfMap() {
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam || !gc->FriendlyTeam->statue || !gc->EnemyTeam->statue || !_enemy1)
        return;
    const engine::Vec3 a = gc->FriendlyTeam->statue->transform().position();
    const engine::Vec3 b = gc->EnemyTeam->statue->transform().position();
    // The midpoint is shifted 2 to the left and 0.5 down: statues at x -10 and 30, both at y 0,
    // send him to (8, -0.5).
    RunTo(_enemy1.get(), (a.x + b.x) / 2.0f - 2.0f, (a.y + b.y) / 2.0f - DistanceToLineUpDownBattlefield);
}

void Self::MoveEnemyZazevovaroToRodurivuFiringRange() {
    if (!Alive(_rodurivu.get()) || !_enemy1) return;
    const engine::Vec3 p = _rodurivu->Position();
    // The goal follows the archer's present position, 7 to the right at the same height, so
    // repeated orders keep up when the archer moves.
    RunTo(_enemy1.get(), p.x + 7.0f, p.y);
}

// Called on each tick of the shooting step, so miners who join during it are emptied too. From the
// second tick on a known miner's bag reads 0; emplace leaves the stored size alone, where an
// assignment would overwrite it with that 0.
void Self::EmptyMinersBags() {
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam) return;
    for (Unit* u : gc->FriendlyTeam->units) {
        auto* miner = dynamic_cast<Miner*>(u);
        if (!miner) continue;
        // A miner met here the first time keeps the bag it came with, to be given back.
        minersBagBefore.emplace(miner, miner->OriginalBagSize());
        miner->OriginalBagSize(0);
    }
}

// Walks the team's present units and looks each one up, because a stored pointer may belong to a
// miner who is gone and must not be followed. Clearing the map makes a later call, such as the one
// in CompleteTutorial, change nothing.
void Self::RestoreMinersBags() {
    const GameController* gc = Controller();
    if (gc && gc->FriendlyTeam)
        for (Unit* u : gc->FriendlyTeam->units)
            if (auto* miner = dynamic_cast<Miner*>(u))
                if (const auto it = minersBagBefore.find(miner); it != minersBagBefore.end())
                    miner->OriginalBagSize(it->second);
    minersBagBefore.clear();
}

void Self::SlowDown() {
    if (_state != &Self::LetsBuildAnRodurivu && _state != &Self::SelectTheRodurivu) return;
    if (_timeInState <= 3.0f) return;
    engine::Time& time = world().time();
    if (time.timeScale() <= 0.0f) return;  // paused: the pause gives back the scale it found
    // Measures the frame in fixed steps, so the slow-down takes the same real time at any frame
    // rate. With a fixed step of 0.02 s, a frame of 0.04 s counts as 2 and multiplies the scale by
    // 0.81; from full speed the floor of 0.1 is reached after about 22 steps, or 0.44 s.
    const float step = time.fixedDeltaTime() > 0.0f ? time.unscaledDeltaTime() / time.fixedDeltaTime() : 1.0f;
    const float scale = time.timeScale() * std::pow(0.9f, step);
    time.setTimeScale(std::max(kSlowestTimeScale, scale));
}

bool Self::ArcherQueued() const {
    const GameController* gc = Controller();
    return gc && gc->FriendlyTeam && gc->FriendlyTeam->NumberOfUnitsInBuildQueue(ARCHER, 1) > 0;
}

// Called from the steps themselves and from FrameStep. Once it has moved on, _state no longer
// matches, so the other caller gets false and nothing is done twice. Both branches put the time
// scale back to 1, or the next step would crawl.
bool Self::LeaveSlowStepIfDone() {
    if (_state == &Self::LetsBuildAnRodurivu && ArcherQueued()) {
        world().time().setTimeScale(1.0f);
        Enter(&Self::WaitWhileBuildingRodurivu);
        return true;
    }
    // The test on _rodurivu matters: with the archer gone and nothing selected both sides of the
    // comparison would be null, and the step would end as if the player had chosen him.
    if (_state == &Self::SelectTheRodurivu && _rodurivu && Selected() == _rodurivu.get()) {
        // Selecting stays switched off from here until CompleteTutorial, while every unit is made
        // selectable again below, undoing the archers-only choice of SelectTheRodurivu.
        if (UserInterface::instance) UserInterface::instance->isUnitSelectionEnabled = false;
        _shouldMoveToACameraPosition = false;
        world().time().setTimeScale(1.0f);
        Enter(&Self::WaitUntilEnemyIsKilled);
        HideMessage();
        TutorialArrow::HideInstance();
        if (const GameController* gc = Controller(); gc && gc->FriendlyTeam)
            for (Unit* u : gc->FriendlyTeam->units)
                if (u) u->isSelectable = true;
        return true;
    }
    return false;
}

// A dead archer is not selected again, and the test on the selection avoids setting it anew on
// each tick.
void Self::KeepRodurivuSelected() {
    if (Alive(_rodurivu.get()) && Selected() != _rodurivu.get()) Select(_rodurivu.get());
}

void Self::SkipTutorial() {
    SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono", 1.0f);
    // Drops the archer first, since the shooting step keeps him selected and the lesson may be
    // skipped in the middle of it.
    Select(nullptr);
    CompleteTutorial();
    GameController::ShowBattleReward();
}

// May be reached from Finish or from a skip during the shooting, so it relies on no step having
// tidied up: the miners' bags, the shooting hint and the archer's own AI are all put back here.
void Self::CompleteTutorial() {
    _shouldMoveToACameraPosition = false;
    world().time().setTimeScale(1.0f);
    if (Hud* hud = Hud::Instance; hud && hud->rodurivuShootTutorial) hud->rodurivuShootTutorial->active = false;
    HideMessage();
    TutorialArrow::HideInstance();
    ToggleStuffForTutorial(false);
    RestoreMinersBags();
    if (const GameController* gc = Controller(); gc && gc->FriendlyTeam)
        for (Unit* u : gc->FriendlyTeam->units)
            if (u) u->isSelectable = true;
    if (Alive(_rodurivu.get())) _rodurivu->IsAiDisabled(false);
    Enter(&Self::Finished);
}

// --- the steps

void Self::Begin() {
    GameController* gc = Controller();
    // Leaves the state unchanged, so the step is tried again on the next tick until the enemy team
    // exists.
    if (!gc || !gc->EnemyTeam) return;
    ToggleStuffForTutorial(true);
    ShowSkip(false);
    Team& enemy = *gc->EnemyTeam;
    _enemy1 = enemy.BuildUnit(ZAZEVOVARO, true, nullptr, nullptr, 1);
    if (_enemy1) {
        const float x = XOf(enemy.wall) + 3.0f;
        _enemy1->SetPosition({x, BattlefieldPresenter::PercentDownBattleField(0.5f), 0.0f});
        _enemy1->FaceDirection(-1.0f);
        // Holds him 3 to the right of the enemy wall until ScrollAndShowZazevovaroBase lets him
        // go, about 4 s later.
        _enemy1->IsAiDisabled(true);
    }
    Enter(&Self::WaitABitBeforeShowingEnemyRunningIn);
}

void Self::WaitABitBeforeShowingEnemyRunningIn() {
    if (_timeInState <= 4.0f) return;
    Enter(&Self::ScrollAndShowZazevovaroBase);
    Show("The Zazevovaro are here!");
}

void Self::ScrollAndShowZazevovaroBase() {
    // Asked for again on each tick, so the camera's goal moves along with the running swordsman.
    if (Alive(_enemy1.get())) MoveToCameraPosition(_enemy1->Position().x, 0.02f);
    if (_enemy1) _enemy1->IsAiDisabled(false);
    MoveEnemyZazevovaroToMiddleOfMap();
    if (_timeInState > 4.5f) Enter(&Self::LetsBuildAnRodurivu);
}

void Self::LetsBuildAnRodurivu() {
    GameController* gc = Controller();
    Hud* hud = Hud::Instance;
    if (!gc || !gc->FriendlyTeam || !hud) return;
    MoveEnemyZazevovaroToMiddleOfMap();
    Show("Let's build an Rodurivu!");
    MoveToCameraPosition(XOf(gc->FriendlyTeam->wall), 0.01f);
    if (const OnlinePort::HudUnitTeam* team = UnitTeamNotClassic()) {
        if (HudUnitButton* b = TeamArcherButton(*hud, *team)) {
            // ToggleStuffForTutorial switched all of these buttons off; just the archer's is given
            // back, which leaves one thing to press.
            if (b->button) b->button->interactable = true;
            TutorialArrow::PointInstanceAtWidget(b->button, 0.1f, 0.1f);
        } else if (!ArcherQueued() && gc->FriendlyTeam->NumberOfUnitsOfType(ARCHER, 1) == 0) {
            // A team without an archer button gives the player nothing to press, so the lesson
            // queues the archer itself. The two tests stop it from queuing another on later ticks,
            // and the check below then ends the step at once.
            gc->FriendlyTeam->QueueUnit(ARCHER, false, 1);
        }
    } else if (_timeInState > 1.0f && BuildButtonCount(*hud) > 2 && hud->unitBuildButtons[2]) {
        if (hud->unitBuildButtons[2]->button) hud->unitBuildButtons[2]->button->interactable = true;
        TutorialArrow::PointInstanceAtWidget(hud->unitBuildButtons[2]->button, 0.1f, 0.1f);
    }
    LeaveSlowStepIfDone();
    if (UnitTeamNotClassic())
        for (HudUnitButton* b : hud->teamUnitButtons)
            if (b && b->unitType == ARCHER && b->button) b->button->interactable = true;
}

void Self::WaitWhileBuildingRodurivu() {
    GameController* gc = Controller();
    Hud* hud = Hud::Instance;
    if (!gc || !gc->FriendlyTeam || !hud || BuildButtonCount(*hud) <= 2) return;
    Team& friendly = *gc->FriendlyTeam;
    const OnlinePort::HudUnitTeam* team = UnitTeamNotClassic();
    HudUnitButton* archerButton = team ? TeamArcherButton(*hud, *team) : hud->unitBuildButtons[2];
    // Hidden while the archer trains, because a cancelled order would leave this step waiting for
    // a unit that never comes. It is shown again once he stands on the field.
    if (archerButton && archerButton->cancelButton) archerButton->cancelButton->active = false;
    MoveEnemyZazevovaroToMiddleOfMap();
    // Set on each tick of the wait and put back to 1 as the step is left.
    friendly.BuildTimeModifier(2.0f);
    if (_timeInState > 0.5f) Show("The Rodurivu is training.");
    if (friendly.NumberOfUnitsOfType(ARCHER, 1) == 0) return;
    if (archerButton && archerButton->cancelButton) archerButton->cancelButton->active = true;
    if (!team && hud->unitBuildButtons[2] && hud->unitBuildButtons[2]->button)
        hud->unitBuildButtons[2]->button->interactable = false;
    // Takes the first living archer in the team's list; the steps that follow steer and watch this
    // one unit, even if more are trained.
    for (Unit* u : friendly.units)
        if (Alive(u) && u->type == ARCHER) {
            _rodurivu = u;
            break;
        }
    if (_rodurivu) {
        // Keeps him where he is placed until FocusOnRodurivu switches his AI on again and sends
        // him forward.
        _rodurivu->IsAiDisabled(true);
        const engine::Vec3 p = _rodurivu->Position();
        _rodurivu->SetPosition({p.x, BattlefieldPresenter::PercentDownBattleField(0.3f), p.z});
    }
    Enter(&Self::FocusOnRodurivu);
    HideMessage();
    friendly.BuildTimeModifier(1.0f);
}

void Self::FocusOnRodurivu() {
    const GameController* gc = Controller();
    MoveEnemyZazevovaroToMiddleOfMap();
    if (Alive(_rodurivu.get()) && gc && gc->FriendlyTeam && gc->FriendlyTeam->statue) {
        _rodurivu->IsAiDisabled(false);
        const engine::Vec3 s = gc->FriendlyTeam->statue->transform().position();
        // He is sent 7.5 to the right of his own statue: with the statue at x -20 he goes to
        // -12.5. The step ends by the clock, whether or not he has arrived.
        RunTo(_rodurivu.get(), s.x + 7.5f, s.y);
        MoveToCameraPosition(_rodurivu->Position().x, 0.02f);
    }
    if (_timeInState > 8.0f) Enter(&Self::SelectTheRodurivu);
}

void Self::SelectTheRodurivu() {
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam) return;
    MoveEnemyZazevovaroToMiddleOfMap();
    Show("Select the Rodurivu");
    if (UserInterface::instance) UserInterface::instance->isUnitSelectionEnabled = true;
    // Just archers can be picked during this step; LeaveSlowStepIfDone lifts the limit for the
    // whole team.
    for (Unit* u : gc->FriendlyTeam->units)
        if (u) u->isSelectable = u->type == ARCHER;
    if (Alive(_rodurivu.get())) {
        MoveToCameraPosition(_rodurivu->Position().x, 0.02f);
        if (_timeInState > 0.5f && TutorialArrow::Instance)
            TutorialArrow::Instance->PointAtWorldPosition(_rodurivu->UnitCenter(), 2.0f, 0.1f);
    }
    // Must come before the selection is cleared, or the very choice the step waits for would be
    // thrown away. What is left after it is a wrong selection, which is dropped.
    if (LeaveSlowStepIfDone()) return;
    if (Selected()) Select(nullptr);
}

void Self::WaitUntilEnemyIsKilled() {
    Hud* hud = Hud::Instance;
    MoveEnemyZazevovaroToRodurivuFiringRange();
    if (hud && hud->archerControls && hud->archerControls->joystick) hud->archerControls->joystick->gameObject().setActive(false);
    EmptyMinersBags();
    if (_timeInState > 1.0f) {
        if (hud && hud->rodurivuShootTutorial) hud->rodurivuShootTutorial->active = true;
        Show("Swipe your finger and release to fire the bow.");
    }
    KeepRodurivuSelected();
    // A swordsman who no longer exists counts as killed, since the weak reference then gives null.
    // The bags are given back here because miners are emptied during this step alone.
    if (!Alive(_enemy1.get())) {
        HideMessage();
        RestoreMinersBags();
        Enter(&Self::DeselectRodurivu);
        return;
    }
    const float wait = GlobalData::GD().hasRodurivuTutorial ? 1.0f : 10.0f;
    // The step's own clock decides, so the wait starts when the archer is selected. Testing the
    // button first avoids switching it on again each tick.
    if (_timeInState > wait && hud && hud->skipTutorialButton && !hud->skipTutorialButton->active) ShowSkip(true);
}

void Self::DeselectRodurivu() {
    Hud* hud = Hud::Instance;
    ShowSkip(false);
    if (hud && hud->rodurivuShootTutorial) hud->rodurivuShootTutorial->active = false;
    if (_timeInState > 0.8f) {
        if (hud && hud->deselectButton) hud->deselectButton->active = true;
        Show("Nice shot! Tap here to deselect the Rodurivu.");
    }
    if (_timeInState > 1.2f && hud) TutorialArrow::PointInstanceAtWidget(hud->deselectButton, 0.1f, 0.1f);
    // Checked from the first tick, so a selection lost before the button appears also ends the
    // step.
    if (!Selected()) {
        HideMessage();
        Enter(&Self::Finish);
    }
}

void Self::Finish() {
    const GameController* gc = Controller();
    // Repeated on each tick until the lesson ends, and limited to a unit that is still there and
    // is an Archer of type ARCHER.
    if (auto* archer = dynamic_cast<Archer*>(_rodurivu.get()); archer && archer->type == ARCHER) archer->currentAim = 0.0f;
    // The camera drifts to the player's statue for 3 s and is then let go, 1 s before
    // CompleteTutorial runs.
    if (_timeInState < 3.0f && gc && gc->FriendlyTeam && gc->FriendlyTeam->statue)
        MoveToCameraPosition(gc->FriendlyTeam->statue->transform().position().x, 0.005f);
    else
        _shouldMoveToACameraPosition = false;
    if (_timeInState > 1.0f) Show("Awesome! Now let's finish them off!");
    if (_timeInState > 1.5f && Alive(_rodurivu.get())) _rodurivu->IsAiDisabled(false);
    GameController::ShowBattleReward();
    if (_timeInState > 4.0f) CompleteTutorial();
}

// Does nothing on purpose: Tick still calls it and the clock runs on, while the battle continues
// as a plain level.
void Self::Finished() {}

std::string Self::StepName() const {
    // A new step needs a row here as well, since names are looked up by the member pointer held in
    // _state.
    static const std::pair<State, const char*> kSteps[] = {
        {&Self::Begin, "Begin"},
        {&Self::WaitABitBeforeShowingEnemyRunningIn, "WaitABitBeforeShowingEnemyRunningIn"},
        {&Self::ScrollAndShowZazevovaroBase, "ScrollAndShowZazevovaroBase"},
        {&Self::LetsBuildAnRodurivu, "LetsBuildAnRodurivu"},
        {&Self::WaitWhileBuildingRodurivu, "WaitWhileBuildingRodurivu"},
        {&Self::FocusOnRodurivu, "FocusOnRodurivu"},
        {&Self::SelectTheRodurivu, "SelectTheRodurivu"},
        {&Self::WaitUntilEnemyIsKilled, "WaitUntilEnemyIsKilled"},
        {&Self::DeselectRodurivu, "DeselectRodurivu"},
        {&Self::Finish, "Finish"},
        {&Self::Finished, "Finished"},
    };
    return StepNameOf(kSteps, _state);
}

}  // namespace ardenfall
