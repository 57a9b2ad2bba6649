/*
 * Turns the HUD's buttons, the stick's gestures and the desktop keys into acts of the unit the
 * player steers. The fixed step samples which buttons and keys are held; the frame step then
 * refreshes the cooldown fills, checks the gestures and acts on the sampled flags. Offline the
 * unit's methods are called directly, and the keys act within the fixed step itself; in a match
 * the same input leaves as BattleCommands. The layout of the buttons depends on the selected kind
 * and needs the widgets that awake has bound.
 */
#include "battle/control/hud/controls.h"

#include <cmath>
#include <utility>

#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/user_interface.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "battle/kinds/brammokan/brammokan.h"
#include "battle/kinds/dorururu/dorururu.h"
#include "battle/kinds/element_fire_storm/element_fire_storm.h"
#include "battle/kinds/giant/giant.h"
#include "battle/kinds/lusemi/lusemi.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "battle/kinds/vesparo/vesparo.h"
#include "battle/kinds/units/special_moves.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"
#include "battle/kinds/zombie/zombie.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ardenfall {

namespace {

using T = UnitType;
using engine::Present;

bool OnMatch() { return MatchManager::instance().isOnMatch; }

// The small setters here accept null, so a HUD that lacks one of the widgets still works with the
// others.
void Show(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

void SetFill(engine::ui::Image* image, float fill) {
    if (image) image->fillAmount = fill;
}

void SetLabel(engine::ui::Text* label, const char* text) {
    if (label) label->text = text;
}

// The kind's action registered for the match (later kinds plug in there); nothing without one.
void KindAction(Unit& unit, std::function<void(Unit&)> KindActions::*slot) {
    const KindActions& actions = Kinds::Of(unit.type).actions;
    // The slot is a member pointer, so one helper serves the secondary, first and second skill
    // actions; an empty std::function would throw when called, hence the test.
    if (actions.*slot) (actions.*slot)(unit);
}

Mine* CurrentMineOf(const Unit& unit) {
    // Works through the unit's AI, not its class: a unit without an AI, or with one that is no
    // MineWorker, has no mine.
    const auto* worker = dynamic_cast<const MineWorker*>(unit.ai.get());
    return worker ? worker->CurrentMine() : nullptr;
}

// A miner at its mine mines (nothing with a full bag); true when it had a mine.
bool MineIfAtMine(Unit& unit) {
    auto* miner = dynamic_cast<Miner*>(&unit);
    Mine* mine = miner ? CurrentMineOf(unit) : nullptr;
    if (!mine) return false;
    // A full bag skips the digging but still returns true below, so callers do not fall back to
    // attacking or blocking while the miner stands at its mine.
    if (!miner->IsBagFull()) miner->MineGold(mine);
    return true;
}

// Wider than the test in SpecialMoves, which takes only the two RARUZEZE kinds: DERAROV and
// SPEAROS reach the throw and the head butt through the F and G keys alone.
bool IsSpearKind(UnitType k) {
    return k == T::RARUZEZE || k == T::RARUZEZE_DERAROV || k == T::DERAROV || k == T::SPEAROS;
}

bool IsGiantKind(UnitType k) { return k == T::GIANT || k == T::GIANT_LEADER; }


}  // namespace

void Controls::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Controls>("Controls")
        .field("joystick", &Controls::joystick)
        .field("buttonSpacing", &Controls::buttonSpacing);
}

// ---------------------------------------------------------------- tables

bool Controls::KindHasBlockButton(UnitType kind) { return !Kinds::Has(kind, KindTrait::NoBlockButton); }

bool Controls::UnitHasBlockButton() {
    const Unit* u = Selected();
    return u && KindHasBlockButton(u->type);
}

const Controls::SkillRow* Controls::SkillRowOf(UnitType kind) {
    const SkillRow& row = Kinds::Of(kind).skillButtons;
    // A row with neither label stands for a kind without skill buttons, so callers need to test
    // just the pointer.
    return row.label || row.label2 ? &row : nullptr;
}

Unit* Controls::Selected() {
    UserInterface* ui = UserInterface::instance;
    // Null without a user interface or without a selection; the other methods rely on this one
    // test.
    return ui ? ui->UnitSelected() : nullptr;
}

Unit* Controls::Steered() {
    Unit* u = Selected();
    // Selected is enough for layout and labels, but input goes only to a unit that its team's
    // controller should not be driving.
    return u && !u->shouldTeamController() ? u : nullptr;
}

bool Controls::IsPressed(const engine::ui::Widget* button) {
    const auto* s = dynamic_cast<const engine::ui::Selectable*>(button);
    // A button that was hidden while held no longer counts as pressed. Null and widgets that are
    // no Selectable read as not pressed.
    return s && s->activeInHierarchy() && s->isPressed();
}

// ---------------------------------------------------------------- set-up

engine::ui::Widget* Controls::FindWidget(const char* name) const { return hud_widgets::Find(gameObject(), name); }

void Controls::BindWidgets() {
    auto image = [&](const char* n) { return dynamic_cast<engine::ui::Image*>(FindWidget(n)); };
    auto text = [&](const char* n) { return dynamic_cast<engine::ui::Text*>(FindWidget(n)); };
    // Fields that are already set are kept, so a widget assigned beforehand wins over the lookup
    // by name.
    if (!attackButton) attackButton = FindWidget(kAttackName);
    if (!blockButton) blockButton = FindWidget(kBlockName);
    if (!skillButton) skillButton = FindWidget(kSkillName);
    if (!skillButton2) skillButton2 = FindWidget(kSkill2Name);
    if (!primaryCooldown) primaryCooldown = image(kPrimaryCooldownName);
    if (!secondaryCooldown) secondaryCooldown = image(kSecondaryCooldownName);
    if (!skillCoolDown) skillCoolDown = image(kSkillCooldownName);
    if (!skillCoolDown2) skillCoolDown2 = image(kSkill2CooldownName);
    if (!skillName) skillName = text(kSkillLabelName);
    if (!skillName2) skillName2 = text(kSkill2LabelName);
    if (!maxMinions) maxMinions = text(kMaxMinionsName);
    if (!joystick) joystick = getComponentInChildren<Joystick>(true);
    stickArea_ = FindWidget(Joystick::kAreaName);
}

void Controls::ShowStick() {
    // The touch area follows the joystick's own visibility and disappears when there is no
    // joystick.
    if (stickArea_) stickArea_->active = joystick && joystick->gameObject().activeInHierarchy();
}

void Controls::awake() { BindWidgets(); }

void Controls::onEnable() {
    // The last-sent marks go back to released, so a button found held after enabling counts as a
    // fresh press in SendHeldStates.
    _lastSkillButtonIsDown = false;
    _lastSkillButtonIsDown2 = false;
    _primaryButtonIsDown = false;
    _secondaryButtonIsDown = false;
    _lastPrimaryButtonIsDown = false;
    _lastSecondaryButtonIsDown = false;
    keyPrimary_ = false;
    keySecondary_ = false;
    lastKeyRun_ = {};
    keyRunSent_ = false;
    // Drops an F or G press caught earlier but not yet used, so it cannot fire after the HUD is
    // enabled again.
    fPressed_ = gPressed_ = false;
    ShowStick();
    UpdateMaxMinionsText();
    UpdateButtons();
}

void Controls::UpdateButtons() {
    Unit* u = Selected();
    if (!u) return;
    Show(blockButton, UnitHasBlockButton());
    Show(attackButton, true);
    if (IsGiantKind(u->type)) {
        auto* giant = dynamic_cast<Giant*>(u);
        // For giants the block button casts the stun (see ActOffline), so it is hidden when this
        // giant cannot cast one.
        if (giant && !giant->CanCastStun()) Show(blockButton, false);
    }
    if (attackButton) {
        const engine::Vec2 at = attackButton->rect.anchoredPosition;
        // Default places to the left of the attack button: with the attack button at x 300 and a
        // spacing of 10, the skills stand at 260 and 240.
        if (skillButton) skillButton->rect.anchoredPosition = {at.x - 4 * buttonSpacing, at.y};
        if (skillButton2) skillButton2->rect.anchoredPosition = {at.x - 6 * buttonSpacing, at.y};
    }
    // Has to come after the default places, because a row marked as placed overrides them.
    UpdateSkillButton(true);
}

void Controls::UpdateSkillButton(bool flag) {
    const Unit* u = Selected();
    if (!u) return;
    // Both are hidden first, so a button of the previously selected kind does not linger when the
    // new kind has fewer skills or none.
    Show(skillButton, false);
    Show(skillButton2, false);
    const SkillRow* row = SkillRowOf(u->type);
    if (!row) return;
    if (row->label) {
        // With flag false the button stays hidden, yet its label and position are still brought up
        // to date.
        Show(skillButton, flag);
        SetLabel(skillName, row->label);
    }
    if (row->label2) {
        Show(skillButton2, flag);
        SetLabel(skillName2, row->label2);
    }
    if (row->placed && attackButton) {
        const engine::Vec2 at = attackButton->rect.anchoredPosition;
        // The offsets carry their own sign, unlike the defaults in UpdateButtons: an offset of -4
        // gives the same place as the first default.
        if (skillButton) skillButton->rect.anchoredPosition = {at.x + row->offset * buttonSpacing, at.y};
        if (skillButton2) skillButton2->rect.anchoredPosition = {at.x + row->offset2 * buttonSpacing, at.y};
    }
}

void Controls::UpdateMaxMinionsText() {
    if (!maxMinions || !UserInterface::instance) return;
    const Unit* u = Selected();
    const auto* mage = u && u->type == T::DORURURU ? dynamic_cast<const Dorururu*>(u) : nullptr;
    // With another kind or no unit selected, mage is null and the notice is hidden.
    maxMinions->active = mage && mage->IsAtMaxMinions();
}

// ---------------------------------------------------------------- gestures

bool Controls::Gesture(bool pressed) {
    if (!pressed || !joystick) return false;
    Joystick& j = *joystick;
    const float now = MatchHandle::time();
    // The down-right stamp must be older than the right one, so the stick passed the diagonal
    // first and then went right. The age counts from the diagonal: stamps at 12.0 and 12.1 checked
    // at 12.2 give 0.2, which must be under the window. Equal stamps do not count.
    if (j.lastJoystickDownRightTime < j.lastJoystickRightTime && now - j.lastJoystickDownRightTime < kGestureWindow) {
        // Spends the gesture, so that one movement gives one move: the stamp's age becomes the
        // whole match time, which is past the window once the match has run that long.
        j.lastJoystickDownRightTime = 0;
        return true;
    }
    // The mirrored movement, with its own pair of stamps; it is looked at only when the right side
    // gave nothing.
    if (j.lastJoystickDownLeftTime < j.lastJoystickLeftTime && now - j.lastJoystickDownLeftTime < kGestureWindow) {
        j.lastJoystickDownLeftTime = 0;
        return true;
    }
    return false;
}

bool Controls::IsFireBall() { return Gesture(_primaryButtonIsDown && !_primaryButtonIsDownPrevious); }

// Takes the held state, not the moment of pressing, so the button may be down before the stick
// moves; the spent stamp keeps a long hold from repeating the move.
bool Controls::IsFireBallBlockButton() { return Gesture(_secondaryButtonIsDown); }

// ---------------------------------------------------------------- fixed step

bool Controls::keyboardControl = true;

Controls::KeyState Controls::ReadKeys() {
    KeyState k;
    const engine::Input* in = engine::Input::current();
    // Without an input source the state goes back as default-constructed, with no key read.
    if (!in) return k;
    using K = engine::Key;
    if (in->getKey(K::D)) k.x = 1;
    // Opposite keys do not cancel out: the later line wins, so A beats D and S beats W.
    if (in->getKey(K::A)) k.x = -1;
    if (in->getKey(K::W)) k.y = 1;
    if (in->getKey(K::S)) k.y = -1;
    // Keeps diagonals from being faster: D and W give (1, 1) with length 1.414, which becomes
    // about (0.707, 0.707). The threshold avoids dividing by zero when no direction is held.
    const float len = std::sqrt(k.x * k.x + k.y * k.y);
    if (len > 0.00001f) {
        k.x /= len;
        k.y /= len;
    } else {
        k.x = k.y = 0;
    }
    k.q = in->getKey(K::Q);
    k.space = in->getKey(K::Space);
    return k;
}

void Controls::fixedUpdate() {
    // During a match this engine step does nothing, so the held flags change only when
    // FixedUpdateLogic is called directly.
    if (!OnMatch()) FixedUpdateLogic();
}

void Controls::FixedUpdateLogic() {
    // Stands before the early return, so the notice is also refreshed when no unit is being
    // steered.
    UpdateMaxMinionsText();
    Unit* u = Steered();
    if (!u || u->IsDead()) return;
    const bool attack = IsPressed(attackButton);
    const bool block = IsPressed(blockButton);
    const bool miner = u->type == T::MINER;
    // A miner's two buttons are swapped: its attack button feeds the secondary flag, whose offline
    // act is to mine, and its block button feeds the primary one, which attacks.
    _primaryButtonIsDown = miner ? block : attack;
    _secondaryButtonIsDown = miner ? attack : block;
    if (skillButton) _skillButtonIsDown = IsPressed(skillButton);
    if (skillButton2) _skillButtonIsDown2 = IsPressed(skillButton2);
    // Rebuilt in each step; DriveByKeys raises them again, in a match only, while Q or Space is
    // held.
    keyPrimary_ = keySecondary_ = false;
    if (keyboardControl) DriveByKeys(*u);
}

// Desktop keys. Offline they act on the unit at once; in a match they become the same frame
// commands as the stick and the buttons, so every device applies them in the same frame.
void Controls::DriveByKeys(Unit& unit) {
    // Fills the run direction, Q and Space; F and G come from the latches below, as a press may
    // fall in a frame that has no fixed step.
    KeyState k = ReadKeys();
    // F and G are presses, caught by the frame step; each one acts once.
    k.f = std::exchange(fPressed_, false);
    k.g = std::exchange(gPressed_, false);
    const UnitType kind = unit.type;
    const bool stickHeld = joystick && joystick->isJoystickDown;
    if (OnMatch()) {
        // Q and Space join the held states the frame step sends on change.
        if (k.q) (kind == T::MINER ? keyPrimary_ : keySecondary_) = true;
        // A miner's keys are swapped like its buttons, so Space always lands on the same flag as
        // the attack button.
        if (k.space) (kind == T::MINER ? keySecondary_ : keyPrimary_) = true;
        if (k.f) {
            if (kind == T::ZAZEVOVARO || kind == T::KORUVES) {
                Hooks().UnlockAchievement(BattleAchievement::SWORD_JUMP);
                BattleCommands::RoleHandle(SpecialMove::JumpAttack);
            } else if (kind == T::VESPARO) {
                BattleCommands::RoleHandle(SpecialMove::Slash);
            } else if (IsGiantKind(kind)) {
                Hooks().UnlockAchievement(BattleAchievement::THROW_A_SPEAR);
                BattleCommands::RoleHandle(SpecialMove::CastStun);
            } else if (IsSpearKind(kind)) {
                BattleCommands::RoleHandle(SpecialMove::ThrowSpear);
            }
        }
        if (k.g && IsSpearKind(kind)) BattleCommands::RoleHandle(SpecialMove::HeadButt);
        // The run vector is sent when it changes; a held stick sends its own, and the keys
        // still held when it is let go are sent afresh.
        const engine::Vec3 run{unit.runPower * 1.3f * k.x, unit.runPower * 1.3f * k.y, 0};
        // Forgets what the keys sent last. After the stick is let go, a D key that is still down
        // counts as new and its vector goes out again, even if it equals the one sent before.
        if (stickHeld) keyRunSent_ = false;
        // With runPower 2 and D pressed, (2.6, 0) is sent once; further steps with the same keys
        // send nothing; letting go sends (0, 0), which stops the run.
        if (!stickHeld && (!keyRunSent_ || run.x != lastKeyRun_.x || run.y != lastKeyRun_.y)) {
            // Nothing to say while no key was ever held.
            if (keyRunSent_ || run.x != 0 || run.y != 0) BattleCommands::RoleHandle(run.x, run.y);
            // Recorded even when the zero vector was held back, so the comparison has a base from
            // the first step on.
            lastKeyRun_ = run;
            keyRunSent_ = true;
        }
        return;
    }
    if (k.q) {
        if (kind == T::DORURURU) {
            // Keys on this path act in each fixed step while held, so Q asks for a summon, an
            // attack or a block again and again until it is released.
            if (auto* mage = dynamic_cast<Dorururu*>(&unit)) mage->CastSummon();
        } else if (kind == T::MINER) {
            unit.Attack();
        } else {
            unit.Block();
        }
    }
    // The miner test runs first and does the mining itself; only when it finds no mine does Space
    // become an attack.
    if (k.space && !(kind == T::MINER && MineIfAtMine(unit))) unit.Attack();
    if (k.f) {
        if (kind == T::ZAZEVOVARO || kind == T::KORUVES) {
            Hooks().UnlockAchievement(BattleAchievement::SWORD_JUMP);
            if (auto* sword = dynamic_cast<Zazevovaro*>(&unit)) sword->JumpAttack();
        } else if (kind == T::VESPARO) {
            special_moves::Perform(unit, SpecialMove::Slash);
        } else if (IsGiantKind(kind)) {
            if (auto* giant = dynamic_cast<Giant*>(&unit)) giant->CastStun();
            Hooks().UnlockAchievement(BattleAchievement::THROW_A_SPEAR);
        } else if (IsSpearKind(kind)) {
            auto* spear = dynamic_cast<Raruzeze*>(&unit);
            // Unlocked only when ThrowSpear reports true, so a throw that was refused does not
            // count.
            if (spear && spear->ThrowSpear()) Hooks().UnlockAchievement(BattleAchievement::THROW_A_SPEAR);
        }
    }
    if (k.g && IsSpearKind(kind)) {
        if (auto* spear = dynamic_cast<Raruzeze*>(&unit)) spear->HeadButt();
    }
    // A held stick runs the unit itself; the keys' zero vector would stop it.
    if (!stickHeld && !unit.IsBehindWall()) unit.Run(k.x * 100 * unit.runPower, k.y * 100 * unit.runPower, true);
}

// ---------------------------------------------------------------- frame step

void Controls::update() {
    // Done before the early returns, so the touch area stays right while the game is paused or no
    // unit is steered.
    ShowStick();
    if (const engine::Input* in = engine::Input::current(); in && keyboardControl) {
        // Joined with the old value, not assigned: several frames may pass before the next fixed
        // step, and a later frame without a press must not erase an earlier one.
        fPressed_ = fPressed_ || in->getKeyDown(engine::Key::F);
        gPressed_ = gPressed_ || in->getKeyDown(engine::Key::G);
    }
    const bool scaled = world().time().timeScale() != 0;
    // A time scale of zero stops offline control, while a match goes on handling input.
    if (!scaled && !OnMatch()) return;
    if (!UserInterface::instance) return;
    Unit* u = Steered();
    if (!u || u->IsDead()) return;
    UpdateCooldowns(*u);
    if (keyboardControl) _primaryButtonIsDownPrevious = _primaryButtonIsDown;
    SpecialMoves(*u);
    if (OnMatch()) {
        SendHeldStates();
    } else {
        ActOffline(*u);
    }
    _primaryButtonIsDownPrevious = _primaryButtonIsDown;
}

void Controls::UpdateCooldowns(Unit& unit) {
    // Each source gives the recharge progress (1 = ready); the fill shows what is left.
    auto fill = [](engine::ui::Image* image, float progress) { SetFill(image, 1.0f - progress); };
    // Each case writes only the fills its kind uses and leaves the others as they were. The casts
    // go to the class that holds the timer, which several kinds can share, such as Dorururu for
    // MAGIS and ZILAROS.
    switch (unit.type) {
        case T::DORURURU:
            if (auto* mage = dynamic_cast<Dorururu*>(&unit)) {
                fill(primaryCooldown, mage->StunCooldown());
                if (mage->IsAtMaxMinions()) {
                    // At the minion limit the button is shown fully covered, however far the
                    // summon has recharged.
                    SetFill(secondaryCooldown, 1);
                } else {
                    fill(secondaryCooldown, mage->SummonCooldown());
                }
            }
            break;
        case T::GIANT:
        case T::GIANT_LEADER:
            if (auto* giant = dynamic_cast<Giant*>(&unit)) fill(primaryCooldown, giant->StunCooldown());
            break;
        case T::KORUVES:
            if (auto* general = dynamic_cast<Zazevovaro*>(&unit)) fill(skillCoolDown, general->RageCooldown());
            // Read from the unit itself, so it needs no cast, unlike the rage timer above.
            fill(skillCoolDown2, unit.GetCommandSelectTargetCooldown());
            break;
        case T::DERAROV:
            if (auto* general = dynamic_cast<Raruzeze*>(&unit)) fill(skillCoolDown, general->StandInCoolDown());
            break;
        case T::MAGIS:
        case T::ZILAROS:
            if (auto* mage = dynamic_cast<Dorururu*>(&unit)) fill(secondaryCooldown, mage->SummonCooldown());
            break;
        case T::VESPARO:
            if (auto* stealth = dynamic_cast<Vesparo*>(&unit)) {
                fill(secondaryCooldown, stealth->ParryCooldown());
                fill(skillCoolDown, stealth->StealthCooldown());
            }
            break;
        case T::BRAMMOKAN:
            if (auto* knight = dynamic_cast<Brammokan*>(&unit)) fill(skillCoolDown, knight->ChargeCooldown());
            break;
        case T::LUSEMI:
            // No defence: the fill stays empty.
            if (auto* healer = dynamic_cast<Lusemi*>(&unit)) fill(secondaryCooldown, healer->DefendCooldown());
            break;
        case T::ELEMENT_FIRE_STORM:
            if (auto* dragon = dynamic_cast<ElementFireStorm*>(&unit)) {
                fill(skillCoolDown, dragon->FireBreathCooldown());
                fill(skillCoolDown2, dragon->FireStormCooldown());
            }
            break;
        case T::ZOMBIE_TUL_GIANT:
            if (auto* tul = dynamic_cast<Zombie*>(&unit)) fill(primaryCooldown, tul->SummonCooldown());
            break;
        // Their fills belong to kinds that set them themselves once they exist.
        case T::MINER:
        case T::SPEAROS:
        case T::THERA:
        case T::OSSEN_TUL: break;
        default:
            // Clears what the previously selected unit may have left on the two main buttons; the
            // skill fills are not touched here.
            SetFill(primaryCooldown, 0);
            SetFill(secondaryCooldown, 0);
            break;
    }
}

void Controls::SpecialMoves(Unit& unit) {
    const bool match = OnMatch();
    const UnitType kind = unit.type;
    // Chooses the route for each move: a command in a match, the given lambda otherwise. The
    // lambdas capture by reference, which holds because make runs them before it returns and does
    // not store them.
    auto make = [&](SpecialMove move, auto&& offline) {
        if (match) {
            BattleCommands::RoleHandle(move);
        } else {
            offline();
        }
    };
    if (kind == T::RARUZEZE || kind == T::RARUZEZE_DERAROV) {
        auto* spear = dynamic_cast<Raruzeze*>(&unit);
        // Asked before the throw, so when both buttons qualify on the same stamp the head butt
        // takes it.
        if (IsFireBallBlockButton())
            make(SpecialMove::HeadButt, [&] {
                if (spear) spear->HeadButt();
            });
        if (IsFireBall())
            make(SpecialMove::ThrowSpear, [&] {
                if (spear) spear->ThrowSpear();
            });
    } else if (kind == T::ZAZEVOVARO) {
        if (IsFireBall())
            make(SpecialMove::JumpAttack, [&] {
                if (auto* sword = dynamic_cast<Zazevovaro*>(&unit)) sword->JumpAttack();
            });
    } else if (kind == T::VESPARO) {
        if (IsFireBall()) make(SpecialMove::Slash, [&] { special_moves::Perform(unit, SpecialMove::Slash); });
    } else if (IsGiantKind(kind)) {
        if (IsFireBall())
            make(SpecialMove::CastStun, [&] {
                if (auto* giant = dynamic_cast<Giant*>(&unit)) giant->CastStun();
            });
    }
}

void Controls::SendHeldStates() {
    struct Held {
        bool now;
        bool* last;
        ButtonKey key;
    };
    // Button and key share one state, so letting go of the button while its key is still held
    // sends nothing. The pointers lead to the member flags, which the loop updates after sending.
    const Held held[] = {
        {_primaryButtonIsDown || keyPrimary_, &_lastPrimaryButtonIsDown, ButtonKey::Primary},
        {_secondaryButtonIsDown || keySecondary_, &_lastSecondaryButtonIsDown, ButtonKey::Secondary},
        {_skillButtonIsDown, &_lastSkillButtonIsDown, ButtonKey::Skill},
        {_skillButtonIsDown2, &_lastSkillButtonIsDown2, ButtonKey::Skill2},
    };
    for (const Held& h : held) {
        // Only changes travel: pressing sends the key with true, holding sends nothing more, and
        // releasing sends it with false.
        if (h.now == *h.last) continue;
        BattleCommands::RoleHandle(h.key, h.now);
        *h.last = h.now;
    }
}

void Controls::ActOffline(Unit& unit) {
    const UnitType kind = unit.type;
    // Called in each frame, so a held button repeats its act. The order is a priority: primary,
    // secondary, first skill, second skill, and each held one returns before the next is looked
    // at.
    if (_primaryButtonIsDown) {
        // OSSEN_TUL does nothing here, but its held button still shuts out the ones below.
        if (kind != T::OSSEN_TUL) unit.Attack();
        return;
    }
    if (_secondaryButtonIsDown) {
        switch (kind) {
            case T::MINER:
                // Away from a mine the miner blocks; at one it digs, or just waits when its bag is
                // full.
                if (!MineIfAtMine(unit)) unit.Block();
                break;
            case T::DORURURU:
            case T::MAGIS:
            case T::ZILAROS:
                if (auto* mage = dynamic_cast<Dorururu*>(&unit)) mage->CastSummon();
                break;
            case T::GIANT:
            case T::GIANT_LEADER:
                if (auto* giant = dynamic_cast<Giant*>(&unit)) giant->CastStun();
                break;
            case T::ZOMBIE_TUL_GIANT:
            case T::VESPARO: KindAction(unit, &KindActions::secondary); break;
            // Listed so that they do not reach the default: these kinds have no offline act on the
            // secondary button.
            case T::LUSEMI:
            case T::THERA:
            case T::OSSEN_TUL: break;
            default: unit.Block(); break;
        }
        return;
    }
    if (_skillButtonIsDown) {
        switch (kind) {
            case T::KORUVES:
                // CanRage is asked in each frame the button is held, so Rage is not called again
                // until it allows it.
                if (auto* general = dynamic_cast<Zazevovaro*>(&unit); general && general->CanRage()) general->Rage();
                break;
            case T::VESPARO:
            case T::BRAMMOKAN:
            case T::DERAROV:
            case T::SPEAROS:  // its ice path, as in a match
            case T::ELEMENT_FIRE_STORM: KindAction(unit, &KindActions::firstSkill); break;
            default: break;
        }
        return;
    }
    if (_skillButtonIsDown2) {
        if (kind == T::ELEMENT_FIRE_STORM || kind == T::SPEAROS) {
            KindAction(unit, &KindActions::secondSkill);
        } else if (kind == T::KORUVES && unit.CanGeneralCommanSelectTarget() && unit.selectedUnit) {
            // Reached only when the general may command and has a target; the condition tests the
            // pointer before it is used.
            unit.selectedUnit->Init();
        }
    }
}

}  // namespace ardenfall
