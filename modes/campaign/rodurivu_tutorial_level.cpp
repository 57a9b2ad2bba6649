/*
 * Plays a short bow lesson as a chain of step functions held in _state. FrameStep drives Tick,
 * which runs the current step and then adds the frame's time to _timeInState, while Enter switches
 * the step and resets that clock. fixedUpdate runs the same step without moving the clock, so
 * steps must bear being run several times per frame. The lesson ends through CompleteTutorial,
 * reached from the last step or the skip button, and left_ lets that happen once.
 */
#include "modes/campaign/rodurivu_tutorial_level.h"

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/user_interface.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/online_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "modes/step_names.h"
#include "modes/tutorial.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using Self = RodurivuTutorial;
using enum UnitType;

GameController* Controller() { return GameController::Instance; }

bool Alive(const Unit* u) { return u && !u->IsDead(); }

void Select(Unit* unit) {
    if (UserInterface::instance) UserInterface::instance->UnitSelected(unit);
}

void SetStanceInteractable(const HudStanceButton& b, bool on) {
    if (b.toggle) b.toggle->interactable = on;
    if (b.button) b.button->interactable = on;
}

void Hide(engine::ui::Widget* w) {
    if (w) w->active = false;
}

// A missing side or statue yields the origin, which then enters the midpoint worked out in Begin.
engine::Vec3 StatueAt(const Team* side) {
    return side && side->statue ? side->statue->transform().position() : engine::Vec3{};
}

}  // namespace

void Self::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("RodurivuTutorial")) return;
    registry.add<Self>("RodurivuTutorial").base<Level>();
}

// Only selects the first step; it runs once the controller is initialised.
void Self::start() { Enter(&Self::Begin); }

void Self::Enter(State next) {
    _state = next;
    // When a step is entered from Tick, the frame's time is added right afterwards, so its first
    // run already sees a little more than 0.
    _timeInState = 0.0f;
}

void Self::fixedUpdate() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited() || !_state) return;
    (this->*_state)();
}

void Self::FrameStep() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    Level::FrameStep();
    // The lesson needs the archer under control, so another selection, or none, is replaced as
    // long as the archer lives.
    if (Alive(_rodurivu.get()) && UserInterface::instance && UserInterface::instance->UnitSelected() != _rodurivu.get())
        Select(_rodurivu.get());
    Tick(world().time().deltaTime());
}

void Self::lateUpdate() {
    Level::lateUpdate();
    Hud* hud = Hud::Instance;
    // Begin hides these two once; hiding them again late in each frame covers the HUD showing them
    // anew, for instance after a reselection. It stops when the lesson is left.
    if (!hud || !isInRailsTutorial || left_) return;
    Hide(hud->deselectButton);
    Hide(hud->selectedUnit);
}

void Self::Tick(float seconds) {
    // The HUD may turn up later than the level, so binding is retried until the button exists, and
    // the flag then keeps a second handler from being added.
    if (!skipBound_ && Hud::Instance && Hud::Instance->skipTutorialButton) {
        skipBound_ = true;
        BindSkipButtons(*Hud::Instance->skipTutorialButton, [this] { SkipTutorial(); });
    }
    if (_state) (this->*_state)();
    _timeInState += seconds;
}

void Self::Show(const std::string& text) {
    // Finish asks for its message on every run; an unchanged text is not shown again.
    if (tutorialMessage == text) return;
    ShowTutorialMessage(text, false);
}

void Self::ShowSkip(bool shown) {
    if (Hud* hud = Hud::Instance; hud && hud->skipTutorialButton) hud->skipTutorialButton->active = shown;
}

void Self::SkipTutorial() {
    // CompleteTutorial has the same guard, but without this one a late press would still make the
    // click sound.
    if (left_) return;
    SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono", 1.0f);
    CompleteTutorial();
}

void Self::CompleteTutorial() {
    if (left_) return;
    // Finish keeps running after its 3 s are over, so without the flag the scene load would be
    // requested again and again.
    left_ = true;
    if (Hud* hud = Hud::Instance) {
        for (HudUnitButton* b : hud->unitBuildButtons)
            if (b && b->button) b->button->interactable = true;
        for (HudUnitButton* b : hud->teamUnitButtons)
            if (b && b->button) b->button->interactable = true;
    }
    Frontend().LoadScene(kLeavesFor);
}

// --- the steps

void Self::Begin() {
    GameController* gc = Controller();
    Hud* hud = Hud::Instance;
    // Returns without entering another step, so Begin is tried again on the next run until both
    // teams and the HUD exist.
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam || !hud) return;
    for (HudUnitButton* b : hud->unitBuildButtons)
        if (b && b->button) b->button->active = false;
    for (const HudStanceButton* b : {&hud->attackButton, &hud->defendButton, &hud->garrisonButton})
        SetStanceInteractable(*b, false);
    Hide(hud->deselectButton);
    if (hud->inventoryHud) hud->inventoryHud->setActive(false);
    Hide(hud->economyHudPanel);
    Hide(hud->leftHudPanel);
    Hide(hud->rightHudBackingPanel);
    Hide(hud->rightHudStrategyButtons);
    ShowSkip(false);
    for (Team* side : {gc->FriendlyTeam, gc->EnemyTeam})
        if (side->statue) side->statue->isPassiveIncomeEnabled = false;
    isInRailsTutorial = true;

    const engine::Vec3 a = StatueAt(gc->FriendlyTeam);
    const engine::Vec3 b = StatueAt(gc->EnemyTeam);
    // The archer stands halfway between the statues and the enemy kEnemyDistance to its right.
    // With statues at x = -20 and 40 the archer is at 10.
    const engine::Vec3 mid{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.z + b.z) / 2.0f};
    _rodurivu = gc->FriendlyTeam->BuildUnit(ARCHER, true, nullptr, nullptr, 1);
    if (_rodurivu) _rodurivu->SetPosition(mid);
    _enemy1 = gc->EnemyTeam->BuildUnit(ZAZEVOVARO, true, nullptr, nullptr, 1);
    if (_enemy1) {
        _enemy1->SetPosition({mid.x + kEnemyDistance, mid.y, mid.z});
        _enemy1->FaceDirection(-1.0f);
        // With its AI off, the enemy serves as a target for the lesson.
        _enemy1->IsAiDisabled(true);
    }
    Select(_rodurivu.get());
    if (UserInterface* ui = UserInterface::instance) {
        ui->UpdateStars(1.0f);
        ui->UpdateCamera(true);
    }
    // The lesson has no start scroll: the battle begins with it.
    if (hud->startOfGameScroll) hud->startOfGameScroll->setActive(false);
    if (!gc->HasStarted()) gc->StartGame();
    const OnlinePort::HudUnitTeam* team = Online().CurUnitTeam();
    // A missing team is treated like one without useClassic: the archer's button alone stays
    // usable.
    if (!team || !team->useClassic)
        for (HudUnitButton* button : hud->teamUnitButtons)
            if (button && button->button) button->button->interactable = button->unitType == ARCHER;
    Enter(&Self::ShowEnemy);
}

void Self::ShowEnemy() {
    // The waits add up, since each Enter resets the clock: 1 s to the first message, then 2 s and
    // 2 s more, so the swipe hint comes after about 5 s.
    if (_timeInState <= 1.0f) return;
    Show("Let's learn how to control the Rodurivu.");
    Enter(&Self::WaitABitWhileReadingInstructions);
}

void Self::WaitABitWhileReadingInstructions() {
    if (_timeInState > 2.0f) Enter(&Self::WaitABitBeforeShowingHand);
}

void Self::WaitABitBeforeShowingHand() {
    if (_timeInState <= 2.0f) return;
    if (Hud* hud = Hud::Instance; hud && hud->rodurivuShootTutorial) hud->rodurivuShootTutorial->active = true;
    Show("Swipe with your finger to draw the bow. Release when ready to fire.");
    Enter(&Self::WaitUntilEnemyIsKilled);
}

void Self::WaitUntilEnemyIsKilled() {
    // An enemy whose object is already gone counts as killed, so the lesson cannot hang on an
    // empty reference.
    if (!Alive(_enemy1.get())) {
        Enter(&Self::Finish);
        return;
    }
    // Begin hid the skip button; it comes back for a player who has not managed the shot in this
    // time.
    if (_timeInState > kSkipAfterSeconds) ShowSkip(true);
}

void Self::Finish() {
    Show("Awesome! You have completed the Rodurivu Tutorial.");
    if (Hud* hud = Hud::Instance; hud && hud->rodurivuShootTutorial) hud->rodurivuShootTutorial->active = false;
    // Leaves the closing message up for 3 s before the scene changes.
    if (_timeInState > 3.0f) CompleteTutorial();
}

std::string Self::StepName() const {
    static const std::pair<State, const char*> kSteps[] = {
        {&Self::Begin, "Begin"},
        {&Self::ShowEnemy, "ShowEnemy"},
        {&Self::WaitABitWhileReadingInstructions, "WaitABitWhileReadingInstructions"},
        {&Self::WaitABitBeforeShowingHand, "WaitABitBeforeShowingHand"},
        {&Self::WaitUntilEnemyIsKilled, "WaitUntilEnemyIsKilled"},
        {&Self::Finish, "Finish"},
    };
    return StepNameOf(kSteps, _state);
}

}  // namespace ardenfall
