#include "battle/control/hud/archer_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/control/battle_input.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/user_interface.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "battle/kinds/zombie/zombie.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/widget.h"

namespace ardenfall {

ArcherControls* ArcherControls::instance = nullptr;
bool ArcherControls::IsControled = false;

namespace {

// A shorter pull than this only aims: the archer keeps its facing.
constexpr float kTurnPixels = 10.0f;
// A fifth of the screen width is a full draw.
constexpr float kPowerPerScreenWidth = 5.0f;
constexpr float kMaxAim = 90.0f;
constexpr float kDegreesPerRadian = 57.296f;
// How far the hidden attack button creeps back home each fixed step.
constexpr float kButtonReturn = 0.1f;
constexpr const char* kArcherViewName = "ArcherView";
constexpr const char* kArrowCamName = "ArrowCam";

engine::ResetRegistrar resetArcherControls("ArcherControls", [] {
    ArcherControls::instance = nullptr;
    ArcherControls::IsControled = false;
});

bool OnMatch() { return MatchManager::instance().isOnMatch; }

std::int32_t FacingOf(float f) { return f < 0.0f ? -1 : 1; }

void SetShown(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

}  // namespace

void ArcherControls::registerComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::instance()
        .add<ArcherControls>("ArcherControls")
        .base<Controls>()
        .field("arrowCam", &ArcherControls::arrowCam)
        .field("arrow", &ArcherControls::arrow);
    // The camera rides along with the followed arrow while the button is held.
    UserInterface::arrowToFollow = &ArcherControls::ArrowToFollow;
    // Each shot of the local player's own archer becomes the arrow to follow.
    Archer::selectedArrowLaunched = [](Archer& archer, engine::Object& launched) {
        if (instance && Selected() == &archer) instance->ArrowLaunched(&launched);
    };
    // A steered thrower's guts are followed like an arrow.
    Zombie::selectedGutsLaunched = [](Zombie& zombie, engine::Object& guts) {
        if (instance && Selected() == &zombie) instance->ArrowLaunched(&guts);
    };
    // A release applied from a frame command ends the bow drag on every device, the archer's
    // copy of the panel's last aim and power with it.
    FrameCommandEffects::Installed().forgetBowDraw = [] {
        if (instance) instance->isABowDraw = false;
        if (auto* archer = dynamic_cast<Archer*>(Selected())) {
            archer->matchAim = 0.0f;
            archer->matchPower = 0.0f;
        }
    };
}

engine::Object* ArcherControls::ArrowToFollow() {
    if (!instance || !instance->arrow || !instance->arrowMouseDown) return nullptr;
    if (!instance->isActiveAndEnabled()) return nullptr;
    return instance->arrow;
}

bool ArcherControls::IsArcherKind(UnitType type) { return Kinds::Has(type, KindTrait::Aims); }

bool ArcherControls::IsArcher() {
    const Unit* u = Selected();
    return u && IsArcherKind(u->type);
}

Archer* ArcherControls::SelectedArcher() {
    Unit* u = Steered();
    if (!u || u->IsDead() || !IsArcherKind(u->type)) return nullptr;
    return dynamic_cast<Archer*>(u);
}

// ---------------------------------------------------------------- life

void ArcherControls::awake() {
    Controls::awake();
    BindArcherWidgets();
}

void ArcherControls::BindArcherWidgets() {
    if (!archerView) archerView = FindWidget(kArcherViewName);
    if (!arrowCamWidget) arrowCamWidget = FindWidget(kArrowCamName);
    if (archerView) {
        archerView->raycastTarget = true;
        archerView->handlers.onBeginDrag = [this](engine::ui::PointerEventData& e) { OnBeginDrag(e); };
        archerView->handlers.onDrag = [this](engine::ui::PointerEventData& e) { OnDrag(e); };
        archerView->handlers.onEndDrag = [this](engine::ui::PointerEventData& e) { OnDragEnd(e); };
        // The view takes the press, so that its release comes back here.
        archerView->handlers.onDown = [](engine::ui::PointerEventData&) {};
        archerView->handlers.onUp = [this](engine::ui::PointerEventData& e) { PointerUpOnArcherView(e); };
    }
    if (arrowCamWidget) {
        arrowCamWidget->raycastTarget = true;
        arrowCamWidget->handlers.onDown = [this](engine::ui::PointerEventData&) { OnPointerDown(); };
        arrowCamWidget->handlers.onUp = [this](engine::ui::PointerEventData&) { OnPointerUp(); };
    }
}

void ArcherControls::start() {
    instance = this;
    if (attackButton) {
        const engine::Vec2 p = attackButton->rect.anchoredPosition;
        attackButtonOrigin = {p.x, p.y, 0.0f};
        attackButton->active = false;
    }
    arrowMouseDown = false;
    IsControled = false;
}

void ArcherControls::onDestroy() {
    if (instance == this) instance = nullptr;
}

void ArcherControls::onEnable() {
    // The base panel's enabling step is replaced: no held attack or block state is kept here.
    instance = this;
    arrowMouseDown = false;
    SetShown(arrowCamWidget, false);
    if (arrowCam) arrowCam->setActive(false);
    _lastSkillButtonIsDown = _lastSkillButtonIsDown2 = false;
    lastSkillDown_ = lastSkillDown2_ = false;
    aimZeroSent_ = false;
    if (Unit* u = Selected(); u && IsArcherKind(u->type)) {
        if (OnMatch()) {
            ArcherAim release;
            release.isReleaseAttack = true;
            release.isAiming = false;
            release.facing = FacingOf(u->directionFacing);
            BattleCommands::RoleHandle(release);
        } else {
            // A bow still drawn when the panel shows is let go.
            u->ReleaseAttack();
        }
    }
    UpdateSkillButton(true);
}

void ArcherControls::onDisable() {
    SetShown(arrowCamWidget, false);
    if (arrowCam) arrowCam->setActive(false);
    arrow = nullptr;
    if (attackButton) attackButton->rect.anchoredPosition = {attackButtonOrigin.x, attackButtonOrigin.y};
}

void ArcherControls::ArrowLaunched(engine::Object* launched) { arrow = launched; }

void ArcherControls::UpdateButtons() {
    Controls::UpdateButtons();
    SetShown(attackButton, false);
}

// ---------------------------------------------------------------- fixed step

void ArcherControls::FixedUpdateLogic() {
    Archer* a = SelectedArcher();
    if (!a) return;
    if (arrow) {
        SetShown(arrowCamWidget, true);
        if (arrowCam) arrowCam->setActive(true);
        if (!arrow->activeInHierarchy()) arrow = nullptr;
    } else {
        SetShown(arrowCamWidget, false);
        if (arrowCam) arrowCam->setActive(false);
        arrowMouseDown = false;
    }
    if (attackButton && !a->IsDrawingBowBack()) {
        engine::Vec2& p = attackButton->rect.anchoredPosition;
        p.x += (attackButtonOrigin.x - p.x) * kButtonReturn;
        p.y += (attackButtonOrigin.y - p.y) * kButtonReturn;
    }
    if (keyboardControl) DriveByKeys(*a);
    if (OnMatch() && !isABowDraw) UpdateTouchPosition();

    _skillButtonIsDown = IsPressed(skillButton);
    _skillButtonIsDown2 = IsPressed(skillButton2);
    if (OnMatch()) {
        if (_skillButtonIsDown != _lastSkillButtonIsDown) {
            BattleCommands::RoleHandle(ButtonKey::Skill, _skillButtonIsDown);
            _lastSkillButtonIsDown = _skillButtonIsDown;
        }
        if (_skillButtonIsDown2 != _lastSkillButtonIsDown2) {
            BattleCommands::RoleHandle(ButtonKey::Skill2, _skillButtonIsDown2);
            _lastSkillButtonIsDown2 = _skillButtonIsDown2;
        }
    }
    if (a->type == UnitType::ZOZODO) GeneralSkills(*a);
    lastSkillDown_ = _skillButtonIsDown;
    lastSkillDown2_ = _skillButtonIsDown2;
}

void ArcherControls::GeneralSkills(Archer& a) {
    if (!OnMatch()) {
        if (_skillButtonIsDown) {
            a.Roll();
        } else if (_skillButtonIsDown2) {
            a.ZozodoTarget();
        }
        return;
    }
    // In a match the roll and the volley are special moves that every device applies in the
    // same logic frame. One is sent per use: on the press, and again while the button is
    // held once the ability is ready after the last one landed.
    if (!_skillButtonIsDown) rollPending_ = false;
    if (!_skillButtonIsDown2) targetPending_ = false;
    if (!a.CanRoll()) rollPending_ = false;
    if (!a.CanTarget()) targetPending_ = false;
    if (_skillButtonIsDown) {
        if (a.CanRoll() && (!rollPending_ || !lastSkillDown_)) {
            BattleCommands::RoleHandle(SpecialMove::Roll);
            rollPending_ = true;
        }
    } else if (_skillButtonIsDown2) {
        if (a.CanTarget() && (!targetPending_ || !lastSkillDown2_)) {
            BattleCommands::RoleHandle(SpecialMove::ZozodoTarget);
            targetPending_ = true;
        }
    }
}

void ArcherControls::DriveByKeys(Unit& u) {
    const KeyState keys = ReadKeys();
    if (u.IsBehindWall()) return;
    if (!OnMatch()) {
        u.Run(keys.x * 100.0f * u.runPower, keys.y * 100.0f * u.runPower, true);
        return;
    }
    // In a match the keys run the archer the way the stick does: as a run command, sent
    // when it changes, within the speed the reader takes.
    const engine::Vec3 run{keys.x * 1.3f * u.runPower, keys.y * 1.3f * u.runPower, 0.0f};
    if (keyRunSent_ && run.x == lastKeyRun_.x && run.y == lastKeyRun_.y) return;
    if (!keyRunSent_ && run.x == 0.0f && run.y == 0.0f) return;
    BattleCommands::RoleHandle(run.x, run.y);
    lastKeyRun_ = run;
    keyRunSent_ = run.x != 0.0f || run.y != 0.0f;
}

// ---------------------------------------------------------------- frame step

void ArcherControls::update() {
    Unit* u = Steered();
    if (!u || u->IsDead() || !IsArcherKind(u->type)) return;
    if (world().time().timeScale() != 0.0f) UpdateTouchPosition();
    if (auto* a = dynamic_cast<Archer*>(u); a && a->type == UnitType::ZOZODO) {
        if (skillCoolDown) skillCoolDown->fillAmount = 1.0f - a->RollCooldown();
        if (skillCoolDown2) skillCoolDown2->fillAmount = 1.0f - a->TargetCooldown();
    }
}

void ArcherControls::UpdateTouchPosition() {
    Archer* a = SelectedArcher();
    if (!a) return;
    if (isABowDraw) {
        if (!OnMatch()) {
            a->DrawBow(_power);
            return;
        }
        // Nothing of the battle changes by it; one note per new power is enough.
        if (a->drawPower != _power && _power != lastHeldPowerSent_) {
            ArcherAim held;
            held.isReleaseAttack = false;
            held.power = _power;
            BattleCommands::RoleHandle(held);
            lastHeldPowerSent_ = _power;
            a->matchPower = _power;
        }
        return;
    }
    if (!OnMatch()) {
        a->targetAim = 0.0f;
        return;
    }
    if (a->targetAim == 0.0f) {
        aimZeroSent_ = false;
        return;
    }
    if (aimZeroSent_) return;  // on its way
    ArcherAim level;
    level.isReleaseAttack = false;
    level.isAiming = true;
    level.aim = 0.0f;
    BattleCommands::RoleHandle(level);
    aimZeroSent_ = true;
    a->matchAim = 0.0f;
}

// ---------------------------------------------------------------- the drag

ArcherControls::Pull ArcherControls::PullOf(engine::Vec2 v, float facing, float screenWidth) {
    Pull out;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    out.facing = facing < 0.0f ? -1.0f : 1.0f;
    // Pulled toward the left the archer faces right, and the other way round.
    if (length > kTurnPixels) out.facing = v.x <= 0.0f ? 1.0f : -1.0f;
    const engine::Vec2 w = out.facing == 1.0f ? engine::Vec2{-v.x, -v.y} : v;
    out.power = screenWidth > 0.0f ? std::clamp(kPowerPerScreenWidth * length / screenWidth, 0.0f, 1.0f) : 0.0f;
    const float wl = std::sqrt(w.x * w.x + w.y * w.y);
    const engine::Vec2 n = wl > 0.00001f ? engine::Vec2{w.x / wl, w.y / wl} : engine::Vec2{};
    const auto X = static_cast<std::int32_t>(n.x * 1000.0f);
    const auto Y = static_cast<std::int32_t>(n.y * 1000.0f);
    const float a = FixedPoint::IntMath::atan2(Y, X).single();
    const float aim = out.facing == 1.0f ? a * kDegreesPerRadian : -a * kDegreesPerRadian;
    out.aim = std::clamp(aim, -kMaxAim, kMaxAim);
    return out;
}

void ArcherControls::OnBeginDrag(const engine::ui::PointerEventData& event) {
    if (!Steered()) return;
    IsControled = true;
    isABowDraw = true;
    startDrawPosition = event.position;
    lastHeldPowerSent_ = -1.0f;
    if (Unit* u = Selected()) dragFacing_ = u->directionFacing;
    DragMove(event.position);
}

void ArcherControls::OnDrag(const engine::ui::PointerEventData& event) {
    if (!isABowDraw) return;
    DragMove(event.position);
}

void ArcherControls::OnDragEnd(const engine::ui::PointerEventData&) {
    IsControled = false;
    DragOver();
}

void ArcherControls::DragMove(engine::Vec2 pointer) {
    Unit* u = Steered();
    if (!u) return;
    const engine::Vec2 v{pointer.x - startDrawPosition.x, pointer.y - startDrawPosition.y};
    // In a match the facing is battle state: it only travels in the command.
    const float facingBefore = OnMatch() ? dragFacing_ : u->directionFacing;
    const Pull pull = PullOf(v, facingBefore, static_cast<float>(engine::Screen::width()));
    if (OnMatch()) {
        dragFacing_ = pull.facing;
    } else {
        u->directionFacing = pull.facing;
    }
    _power = pull.power;
    auto* a = dynamic_cast<Archer*>(u);
    if (!a || !IsArcherKind(u->type)) return;
    if (OnMatch()) {
        if (a->drawPower != _power) {
            ArcherAim aim;
            aim.isReleaseAttack = false;
            aim.isAiming = true;
            aim.aim = pull.aim;
            aim.facing = FacingOf(pull.facing);
            aim.userControllerAim = true;
            aim.drawPower = _power;
            aim.power = _power;
            aim.ondrag = true;
            BattleCommands::RoleHandle(aim);
            lastHeldPowerSent_ = _power;  // the held power went with it
            a->matchAim = pull.aim;
            a->matchPower = a->drawPower + (_power - a->drawPower) * 0.2f;
        }
    } else {
        a->drawPower += (_power - a->drawPower) * 0.2f;
        a->targetAim = pull.aim;
        a->userControllerAim = true;
    }
    currentPosition = pointer;
    UpdateTouchPosition();
}

void ArcherControls::DragOver() {
    Unit* u = Steered();
    if (!isABowDraw || !u || !IsArcherKind(u->type)) {
        isABowDraw = false;
        return;
    }
    auto* a = dynamic_cast<Archer*>(u);
    if (!OnMatch()) {
        isABowDraw = false;
        if (a) a->userControllerAim = false;
        u->ReleaseAttack();
        return;
    }
    // The drag stays on until the release comes back and is applied.
    ArcherAim release;
    release.isReleaseAttack = true;
    release.isAiming = false;
    release.power = a ? a->drawPower : 0.0f;
    release.facing = FacingOf(dragFacing_);
    release.aim = a ? a->currentAim : 0.0f;
    release.userControllerAim = false;
    BattleCommands::RoleHandle(release);
}

void ArcherControls::PointerUpOnArcherView(const engine::ui::PointerEventData& event) {
    // The end of a bow drag is no tap: a quick tap after a shot must not let the archer go.
    if (event.dragging) return;
    const double now = MatchHandle::time();
    if (battle_input::IsDoubleTap(static_cast<float>(now), static_cast<float>(_lastTapTime)) && UserInterface::instance) {
        UserInterface::instance->DeselectUnit();
        UserInterface::instance->CheckForTouchOnUnit();
    }
    _lastTapTime = now;
}

}  // namespace ardenfall
