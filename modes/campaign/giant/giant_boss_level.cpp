/*
 * Layers two mechanisms over the ordinary level: named delayed calls stage the giant's arrival
 * after the statue breaks, and the member-function pointer `state`, run once per
 * UpdateWinCondition call, plays the closing scene. The flags hasSpawnedSuperGiant, isGiantAlive
 * and hasStartedWinSequence mark the phases and go from false to true in that order, and none is
 * lowered again here. The giant and the runner are held by weak references, so the steps fetch and
 * test them anew. Timing rests on timeOfStateChange, which some steps restart and others
 * deliberately let run on, so the second argument of Enter matters as much as the first.
 */
#include "modes/campaign/giant/giant_boss_level.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "battle/control/user_interface.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/unit.h"
#include "battle/ports/frontend_port.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "platform/loc/localizer.h"
#include "startup/aa.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using Self = GiantBossLevel;
using enum UnitType;

GameController* Controller() { return GameController::Instance; }

void ClearSelection() {
    if (UserInterface::instance) UserInterface::instance->UnitSelected(nullptr);
}

// A reference that has gone empty counts as dead too, so a giant already destroyed still sets off
// the ending.
bool Gone(const Unit* u) { return !u || u->IsDead(); }

engine::Vec3 PositionOf(const engine::Object& o) { return o.transform().position(); }

// Without a unit there is no position to play at, so the sound is dropped. The closing scene moves
// its sound counter on before calling this, hence a dropped line is not tried again.
void Play(const std::string& sound, const Unit* at, float volume, bool spatial) {
    if (!at) return;
    SoundManager::PlayRandomSound(sound, at->Position(), volume, spatial, 1, SoundManager::MIXER_GROUP::DEFAULT);
}

void PlayOn(Unit* unit, const std::string& animation, bool loop) {
    if (unit && unit->skeletonAnimation) unit->skeletonAnimation->state().setAnimation(0, animation, loop);
}

void SetFlipped(Unit* unit, bool flipped) {
    if (unit && unit->skeletonAnimation) unit->skeletonAnimation->setFacing(flipped ? -1.0f : 1.0f);
}

// Whether a finger or the mouse button is down now.
bool PressDown() {
    const engine::Input* in = engine::Input::current();
    return in && (in->touchCount() > 0 || in->getMouseButton(0));
}

// Moves a unit along x and keeps its y and z, so the lane and the drawing depth survive.
void PutAtX(Unit* unit, float x) {
    if (!unit) return;
    engine::Vec3 p = unit->gameObject().transform().position();
    p.x = x;
    unit->SetPosition(p);
}

// The player's buttons stop answering: the closing scene plays itself.
void DisableAllInteractions() {
    Hud* hud = Hud::Instance;
    if (!hud) return;
    for (auto* list : {&hud->unitBuildButtons})
        for (HudUnitButton* b : *list)
            if (b && b->button) b->button->interactable = false;
    for (HudUnitButton* b : hud->teamUnitButtons)
        if (b && b->button) b->button->interactable = false;
    // A stance can be built from a toggle, a button or both, so the two are tested separately.
    for (HudStanceButton* s : {&hud->attackButton, &hud->defendButton, &hud->garrisonButton}) {
        if (s->toggle) s->toggle->interactable = false;
        if (s->button) s->button->interactable = false;
    }
    if (hud->deselectButton) hud->deselectButton->interactable = false;
}

}  // namespace

void Self::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // A second call finds the name and leaves, so the type is added once.
    if (registry.find("GiantBossLevel")) return;
    registry.add<Self>("GiantBossLevel").base<Level>().field("giantBossMusic", &Self::giantBossMusic);
}

float Self::Now() const { return world().time().time(); }

// With `stamp` false the clock keeps running, and the next step's Elapsed() counts from an earlier
// step. EndSequenceBegin stamps the clock itself, for instance, and MoveCameraToFocusOnGiant then
// waits until 2 s after that moment.
void Self::Enter(State next, bool stamp) {
    state = next;
    if (stamp) timeOfStateChange = Now();
}

std::string Self::StepName() const {
    struct Row {
        State step;
        const char* name;
    };
    // A step without a row here reads as an empty name, so a new step needs its row.
    static const Row kRows[] = {
        {&Self::EndSequenceBegin, "EndSequenceBegin"},
        {&Self::MoveCameraToFocusOnGiant, "MoveCameraToFocusOnGiant"},
        {&Self::SpawnRaruzeze, "SpawnRaruzeze"},
        {&Self::RunRaruzezeTowardsGiant, "RunRaruzezeTowardsGiant"},
        {&Self::StopAndStartTheGrab, "StopAndStartTheGrab"},
        {&Self::WaitForAnimationToPlayOut, "WaitForAnimationToPlayOut"},
        {&Self::FadeOut, "FadeOut"},
        {&Self::Finish, "Finish"},
    };
    for (const Row& r : kRows)
        if (state == r.step) return r.name;
    return "";
}

// ------------------------------------------------------------------------- the battle part

void Self::FrameStep() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    Level::FrameStep();
    // Runs after the base step, so gold gained during that step is wiped in the same frame and the
    // enemy cannot save up for new units once the statue has broken.
    if (hasSpawnedSuperGiant && gc->EnemyTeam) gc->EnemyTeam->gold = 0;
}

// Spawn groups stop at the break; otherwise new waves would walk into the staged arrival right
// after KillEnemyArmy has cleared the field.
void Self::UpdateSpawnGroups() {
    if (!hasSpawnedSuperGiant) Level::UpdateSpawnGroups();
}

bool Self::ShouldUnitCheer(const Unit* unit) const {
    if (!unit) return false;
    if (unit->type == GIANT || unit->type == GIANT_BOSS || unit->type == GIANT_LEADER) return false;
    const GameController* gc = Controller();
    // WinningTeam is tested first, because a unit without a team would otherwise match a battle
    // without a winner, null against null.
    return gc && gc->WinningTeam && unit->team == gc->WinningTeam;
}

bool Self::ShouldUnitStandStill(const Unit* unit) const {
    if (!unit) return false;
    const GameController* gc = Controller();
    if (!gc) return false;
    const bool friendly = unit->team && unit->team == gc->FriendlyTeam;
    // The player's units are held in two spans: from the break until the giant is on the field,
    // and again from the start of the closing scene. In between they may fight the giant.
    if (friendly && (hasStartedWinSequence || (hasSpawnedSuperGiant && !giant.get()))) return true;
    return gc->WinningTeam && unit->team == gc->WinningTeam;
}

// Eases the camera towards x, closing a tenth of the remaining distance per call: from 0 towards
// 10 it goes to 1, then 1.9. The target is first clamped so that half a screen still fits inside
// the edge colliders. With the left edge ending at -20 and a screen 16 wide, the centre may not be
// sent below -12. The right clamp comes second and wins if the two conflict.
void Self::MoveCameraToward(float x) {
    const GameController* gc = Controller();
    if (!gc || !gc->gameCamera) return;
    GameCamera& camera = *gc->gameCamera;
    const float half = camera.ScreenWidth() / 2.0f;
    float target = x;
    if (gc->screenEdgeLeft)
        if (auto* c = gc->screenEdgeLeft->getComponent<engine::Collider2D>()) target = std::max(target, c->bounds().max.x + half);
    if (gc->screenEdgeRight)
        if (auto* c = gc->screenEdgeRight->getComponent<engine::Collider2D>()) target = std::min(target, c->bounds().min.x - half);
    const float now = camera.x();
    camera.SetCameraPosition(now + (target - now) * 0.1f, 1.0f);
}

// Does not call the base version: here the enemy statue's fall leads to the giant, and the win is
// asked for at the end of FadeOut. One of three phases runs per call (closing scene, giant phase,
// ordinary battle), followed by the loss check, which applies to them all.
void Self::UpdateWinCondition() {
    GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    Team* enemy = gc->EnemyTeam;
    Statue* statue = enemy ? enemy->statue : nullptr;
    if (hasStartedWinSequence) {
        if (state) (this->*state)();
        // The step runs before this test, so the call in which StopAndStartTheGrab raises the flag
        // already leaves the camera alone. From then on WaitForAnimationToPlayOut moves it.
        if (!isCameraLookingAtRaruzeze) {
            if (Unit* g = giant.get()) MoveCameraToward(g->Position().x);
            ClearSelection();
        }
    } else if (hasSpawnedSuperGiant || !statue) {
        // isGiantAlive means that a giant has been spawned; it stays true after the death. Without
        // it, the empty reference during the staged arrival would pass for a dead giant and start
        // the ending. EndSequenceBegin raises hasStartedWinSequence, so this branch is not entered
        // a second time.
        if (isGiantAlive && Gone(giant.get())) {
            Enter(&Self::EndSequenceBegin, false);
            (this->*state)();
        } else if (hasSpawnedSuperGiant && !giant.get()) {
            ClearSelection();
            if (statue) MoveCameraToward(statue->Position().x - 4.5f);
        }
    } else if (statue->health < kBreakShare * statue->MaxHealth()) {
        // With 2000 as its most health the statue breaks below 100 (0.05 * 2000); at exactly 100
        // it still stands. BreakStatue raises hasSpawnedSuperGiant, which sends later calls into
        // the branch above, so the break happens once.
        BreakStatue();
    }
    // A friendly team whose statue no longer exists has lost just like one whose statue is dead.
    const Team* friendly = gc->FriendlyTeam;
    if (friendly && (!friendly->statue || friendly->statue->IsDead())) gc->Lose();
}

void Self::KillEnemyArmy() {
    Team* enemy = Controller() ? Controller()->EnemyTeam : nullptr;
    if (!enemy) return;
    // The victims are gathered before the first kill, since a kill may change enemy->units while
    // it is being walked. The statue is left out: the later stages still need its position and its
    // children.
    std::vector<Unit*> doomed;
    for (Unit* u : enemy->units)
        if (u && u->type != STATUE) doomed.push_back(u);
    // Units still in the queue would otherwise come out after the army has fallen.
    enemy->buildQueue.clear();
    for (Unit* u : doomed)
        if (!u->IsDead()) u->Kill(false, 1.0f, false, nullptr);
}

// Uses the controller, the enemy team and the statue without testing them, so it may be called
// only where all three are known to exist, as in UpdateWinCondition.
void Self::BreakStatue() {
    Statue* statue = Controller()->EnemyTeam->statue;
    engine::Object& body = statue->gameObject();
    if (auto* animator = body.getComponentInChildren<engine::Animator>(true)) {
        animator->gameObject().setActive(true);
        animator->SetTrigger("BreakApart");
    }
    SoundManager::PlayRandomSound("GiantStatueBreak", statue->Position(), 0.7f, false, 1, SoundManager::MIXER_GROUP::DEFAULT);
    if (auto* mesh = body.getComponentInChildren<engine::ShapeRenderer>(true)) mesh->gameObject().setActive(false);
    // Raised well before the giant exists. From here on spawn groups stop, enemy gold is held at
    // zero and the player's units stand still.
    hasSpawnedSuperGiant = true;
    if (statue->healthBar) statue->healthBar->gameObject().setActive(false);
    KillEnemyArmy();
    // Both delays count from the break, and the swap then queues the rest. The timeline is: blast
    // at 5.3 s, swap at 6.3 s, HitUnits at 6.3 + 2.2 = 8.5 s, background change at 12.8 s,
    // SpawnGiant at 14.8 s and the giant's final place at 14.9 s.
    invoke([this] { ExplosionParticleEffect(); }, 5.3f, "ExplosionParticleEffect");
    invoke([this] { SwitchGiantWithAnimatedUnit(); }, 6.3f, "SwitchGiantWithAnimatedUnit");
}

void Self::ExplosionParticleEffect() {
    const GameController* gc = Controller();
    // Looked up again, because seconds have passed since the break and the statue may be gone.
    Statue* statue = gc && gc->EnemyTeam ? gc->EnemyTeam->statue : nullptr;
    if (!statue) return;
    if (auto* particles = statue->gameObject().getComponentInChildren<engine::ParticleSystem>(true)) {
        particles->gameObject().setActive(true);
        particles->play();
    }
    SoundManager::PlayRandomSound("GiantStatueBreak2", statue->Position(), 0.7f, false, 1, SoundManager::MIXER_GROUP::DEFAULT);
}

void Self::SwitchGiantWithAnimatedUnit() {
    GameController* gc = Controller();
    Statue* statue = gc && gc->EnemyTeam ? gc->EnemyTeam->statue : nullptr;
    if (!statue) return;
    float depth = 0.0f;
    if (auto* animator = statue->gameObject().getComponentInChildren<engine::Animator>(true)) {
        // Read before the animator is hidden: the GIANT figures switched on below take over its z,
        // so they stand at the depth where the break was drawn. Without an animator the depth is
        // 0.
        depth = PositionOf(animator->gameObject()).z;
        animator->gameObject().setActive(false);
    }
    for (Unit* u : statue->gameObject().getComponentsInChildren<Unit>(true)) {
        if (u == statue || u->type != GIANT) continue;
        u->gameObject().setActive(true);
        engine::Vec3 p = PositionOf(u->gameObject());
        p.z = depth;
        u->gameObject().transform().setPosition(p);
    }
    if (!giantBossMusic.empty()) {
        // The clip may arrive after the battle has been torn down. The weak reference then yields
        // null and the callback leaves without touching the controller.
        engine::Ref<GameController> controller = gc;
        AA::LoadAsset<engine::AudioClip>(
            [controller](engine::AudioClipPtr clip) {
                GameController* owner = controller.get();
                auto* source = owner ? owner->getComponent<engine::AudioSource>() : nullptr;
                if (!clip || !source) return;
                source->setClip(std::move(clip));
                source->setLoop(true);
                source->play();
            },
            AA::ConvertAssetPath(giantBossMusic));
    }
    invoke([this] { HitUnits(); }, 2.2f, "HitUnits");
    invoke([this] { backgroundParticleChange(); }, 6.5f, "backgroundParticleChange");
    invoke([this] { SpawnGiant(); }, 8.5f, "SpawnGiant");
}

void Self::backgroundParticleChange() {
    if (engine::Object* o = middlegroundObject.get())
        if (auto* a = o->getComponentInChildren<engine::Animator>(true)) a->SetTrigger("EndBossParticles");
    if (engine::Object* o = backgroundObject.get())
        if (auto* a = o->getComponentInChildren<engine::Animator>(true)) a->SetTrigger("EndBossParticles2");
    const GameController* gc = Controller();
    if (gc && gc->gameCamera)
        SoundManager::PlayRandomSound("EndExplosion", PositionOf(gc->gameCamera->gameObject()), 6.0f, true, 1,
                                      SoundManager::MIXER_GROUP::DEFAULT);
}

void Self::SpawnGiant() {
    GameController* gc = Controller();
    Team* enemy = gc ? gc->EnemyTeam : nullptr;
    // A giant already on the field makes a repeated call do nothing, so there are not two of them.
    if (!enemy || giant.get()) return;
    Unit* g = enemy->BuildUnit(GIANT_BOSS, false, nullptr, nullptr, 1);
    if (!g) return;
    giant = g;
    g->FaceDirection(-1.0f);
    SetFlipped(g, true);
    g->Attack();
    PlayOn(g, "Giant-Attack2", false);
    // For its first 0.1 s the giant stands 10 units beyond the wall; EnableGiantRenderer then
    // brings it to 2. With the wall at x = 30 that is 40, then 32.
    if (enemy->wall) PutAtX(g, PositionOf(*enemy->wall).x + 10.0f);
    if (g->skeletonAnimation) {
        engine::MaterialProperties& props = g->skeletonAnimation->properties;
        props.setColor("_ColorToReplace", {g->replaceColor.r, g->replaceColor.g, g->replaceColor.b, g->replaceColor.a});
        props.setColor("_ColorBlackIsReplacedWith",
                       {g->friendlyColor.r, g->friendlyColor.g, g->friendlyColor.b, g->friendlyColor.a});
    }
    // Raised only with a giant in hand. After a failed build the flag stays false; were it true,
    // UpdateWinCondition would take the empty reference for a death and start the ending.
    isGiantAlive = true;
    invoke([this] { EnableGiantRenderer(); }, 0.1f, "EnableGiantRenderer");
}

void Self::EnableGiantRenderer() {
    const GameController* gc = Controller();
    Unit* g = giant.get();
    if (!g || !gc || !gc->EnemyTeam || !gc->EnemyTeam->wall) return;
    PutAtX(g, PositionOf(*gc->EnemyTeam->wall).x + 2.0f);
}

// Hits the player's living units within 5 units of the enemy statue, measured in x and y, if they
// stand to its left. With the statue at (30, 0), a unit at (26, 3) is exactly 5 away and is hit,
// while one at (31, 0) is spared for being on the right. Targets are collected first because
// damage can kill, and so change the list.
void Self::FindTargetsToHit(float damage) {
    const GameController* gc = Controller();
    if (!gc || !gc->FriendlyTeam || !gc->EnemyTeam || !gc->EnemyTeam->statue) return;
    const engine::Vec3 at = gc->EnemyTeam->statue->Position();
    std::vector<Unit*> hit;
    for (Unit* u : gc->FriendlyTeam->units) {
        if (!u || u->IsDead()) continue;
        const engine::Vec3 p = u->Position();
        const float dx = p.x - at.x, dy = p.y - at.y;
        if (std::sqrt(dx * dx + dy * dy) <= 5.0f && p.x < at.x) hit.push_back(u);
    }
    for (Unit* u : hit) HitTarget(u, damage);
}

void Self::HitTarget(Unit* targetHit, float damage) {
    if (!targetHit) return;
    targetHit->Damage(damage, -1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
    if (!targetHit->rigidbody2d) return;
    // A unit already falling gets no push but is still stunned below. The push points away from
    // the statue, with a strength from (0 + 2) * 160 = 320 to (2.5 + 2) * 160 = 720. A unit
    // without a rigid body has left above and takes damage alone.
    if (!targetHit->IsFalling()) {
        const GameController* gc = Controller();
        const float statueX = gc && gc->EnemyTeam && gc->EnemyTeam->statue ? gc->EnemyTeam->statue->Position().x : 0.0f;
        const float s = targetHit->Position().x >= statueX ? 1.0f : -1.0f;
        const float r = MatchHandle::Range(0.0f, 1.0f);
        targetHit->rigidbody2d->addForce({(r * 2.5f + 2.0f) * 160.0f * s, 0.0f});
    }
    targetHit->Stun(2.0f, true);
}

// ----------------------------------------------------------------------- the closing scene

void Self::EndSequenceBegin() {
    hasStartedWinSequence = true;
    if (Hud::Instance) Hud::Instance->disablePauseMenu = true;
    // Stamped here rather than through Enter, since both Enter calls around this step leave the
    // clock alone.
    timeOfStateChange = Now();
    if (Unit* g = giant.get(); g && g->skeletonAnimation) {
        g->skeletonAnimation->state().timeScale = 1.0f;
        PlayOn(g, "Giant-Stunned", true);
    }
    if (Team* enemy = Controller()->EnemyTeam) enemy->gold = 0;
    KillEnemyArmy();
    Enter(&Self::MoveCameraToFocusOnGiant, false);
}

// Gives the camera time to glide to the giant; the gliding itself is done by UpdateWinCondition.
void Self::MoveCameraToFocusOnGiant() {
    if (Elapsed() > 2.0f) Enter(&Self::SpawnRaruzeze, false);
}

void Self::SpawnRaruzeze() {
    GameController* gc = Controller();
    Unit* g = giant.get();
    engine::Object* made = Unit::CreateUnit(RARUZEZE);
    Unit* r = made ? made->getComponent<Unit>() : nullptr;
    if (!gc || !g || !r) {
        // Without the two figures there is no scene to play: straight to the fade.
        Enter(&Self::FadeOut, true);
        return;
    }
    raruzeze = r;
    r->setEnabled(false);
    // The runner starts a full screen width left of the giant. With a width of 16 and the giant at
    // x = 30 it starts at 14, while a camera centred on the giant shows nothing left of 22, so it
    // enters from outside the picture.
    const float width = gc->gameCamera ? gc->gameCamera->ScreenWidth() : 20.0f;
    const engine::Vec3 gp = g->Position();
    r->SetPosition({gp.x - width, gp.y, 0.0f});
    // The unit came from CreateUnit and not from a team's BuildUnit, so its side is set by hand.
    r->team = gc->FriendlyTeam;
    SetFlipped(r, false);
    if (r->skeletonAnimation) {
        r->skeletonAnimation->skeleton().setToSetupPose();
        r->skeletonAnimation->skeleton().setSkin("Raruzeze");
        r->SetSlotsFromCampaignData(r->skeletonAnimation, true);
        // Takes the z of the first skeletal figure under the statue that is not the statue's own,
        // so that the runner is drawn at that depth; with no such figure it is 0.
        float depth = 0.0f;
        const Statue* statue = gc->EnemyTeam ? gc->EnemyTeam->statue : nullptr;
        if (statue)
            for (auto* s : statue->gameObject().getComponentsInChildren<SkeletonAnimation>(true))
                if (s != statue->skeletonAnimation) {
                    depth = PositionOf(s->gameObject()).z;
                    break;
                }
        engine::Vec3 sp = PositionOf(r->skeletonAnimation->gameObject());
        sp.z = depth;
        r->skeletonAnimation->gameObject().transform().setPosition(sp);
        engine::MaterialProperties& props = r->skeletonAnimation->properties;
        props.setColor("_ColorToReplace", {r->replaceColor.r, r->replaceColor.g, r->replaceColor.b, r->replaceColor.a});
        props.setColor("_ColorBlackIsReplacedWith",
                       {r->friendlyColor.r, r->friendlyColor.g, r->friendlyColor.b, r->friendlyColor.a});
    }
    r->SetScaleModifier(1.0f);
    RenderLayer::SetRenderLayer(&r->gameObject(), nullptr, 0.0f);

    // Off the team's list, disabled and kinematic, the giant's body stays where it is as a prop
    // for the scene, and leftover speed or forces no longer carry it away.
    if (gc->EnemyTeam) gc->EnemyTeam->RemoveUnit(g);
    g->setEnabled(false);
    if (g->rigidbody2d) {
        g->rigidbody2d->setVelocity({0.0f, 0.0f});
        g->rigidbody2d->setIsKinematic(true);
    }
    PlayOn(r, "Raruzeze-Run", true);
    DisableAllInteractions();
    if (UserInterface* ui = UserInterface::instance) {
        ui->isUnitSelectionEnabled = false;
        ui->isCameraMovementEnabled = false;
    }
    ClearSelection();
    Enter(&Self::RunRaruzezeTowardsGiant, false);
}

void Self::StartAudioEndSequence() {
    // endSequenceAudio counts the sounds played so far. A cue sounds only when the count stands at
    // its own number, then raises it by one, which keeps the order fixed and stops repeats: 0 to 1
    // here, 1 to 2 for the laugh, up to 6 for the death.
    if (endSequenceAudio != 0) return;
    endSequenceAudio = 1;
    Play("EndSequence1", raruzeze.get(), 1.0f, false);
}

void Self::RunRaruzezeTowardsGiant() {
    // This step runs many times, so a pending call is not queued twice. Once it has fired, a run
    // still going on queues it again, and the counter test in StartAudioEndSequence makes that
    // repeat do nothing.
    if (!isInvoking("StartAudioEndSequence")) invoke([this] { StartAudioEndSequence(); }, 1.5f, "StartAudioEndSequence");
    ClearSelection();
    Unit* r = raruzeze.get();
    Unit* g = giant.get();
    if (!r || !g) return;
    const engine::Vec3 target = g->Position() + engine::Vec3{-2.9f, 0.0f, 0.0f};
    const engine::Vec3 at = r->Position();
    const engine::Vec3 d{target.x - at.x, target.y - at.y, target.z - at.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The x part of the unit vector towards the target; the guard avoids dividing by zero on the
    // spot itself. Level with the target it is 1, giving 2.5 units a second. At an offset of (3,
    // 4, 0) it is 3 / 5 = 0.6, or 1.5 units a second.
    const float step = length > 1e-5f ? d.x / length : 0.0f;
    PutAtX(r, at.x + step * 2.5f * world().time().deltaTime());
    if (r->rigidbody2d) r->rigidbody2d->setIsKinematic(true);
    const bool rightOfGiant = r->Position().x > g->Position().x;
    // Turns the two towards each other, whichever side the runner is on.
    SetFlipped(r, rightOfGiant);
    SetFlipped(g, !rightOfGiant);
    if (std::fabs(r->Position().x - target.x) < 0.2f) {
        // The run changed x alone, so this also brings y and z into line before the grab. The
        // window is 0.4 wide, which takes 0.16 s to cross at full speed; a longer frame that jumps
        // it is turned back by the sign of the direction.
        r->SetPosition(target);
        Enter(&Self::StopAndStartTheGrab, false);
    }
}

void Self::StopAndStartTheGrab() {
    ClearSelection();
    Unit* r = raruzeze.get();
    Unit* g = giant.get();
    PlayOn(r, "Raruzeze-Lifted", false);
    if (g && g->skeletonAnimation) g->skeletonAnimation->state().timeScale = 1.0f;
    PlayOn(g, "Giant-Grabbng-Raruzeze", false);
    if (endSequenceAudio == 1) {
        endSequenceAudio = 2;
        Play("GiantBossLaugh", g, 4.0f, true);
    }
    // Restarts the clock, as all the thresholds of the next step count from the grab.
    Enter(&Self::WaitForAnimationToPlayOut, true);
    isCameraLookingAtRaruzeze = true;
}

void Self::ShowTapPrompt(bool shown) {
    engine::ui::Widget* prompt = Hud::Instance ? Hud::Instance->tapPrompt : nullptr;
    if (!prompt) return;
    // The text is looked up only as the prompt appears, not on each of the many calls while it is
    // visible.
    if (shown && !prompt->active)
        if (auto* text = dynamic_cast<engine::ui::Text*>(prompt->find("Text")))
            text->text = platform::Localizer::global().translate(kTapTerm, "Tap!");
    prompt->active = shown;
}

void Self::WaitForAnimationToPlayOut() {
    ClearSelection();
    const float e = Elapsed();
    engine::Time& time = world().time();
    // Stands outside the chain below because its moment falls inside the branch that begins at 4.5
    // s. That branch must have raised the counter to 5 first.
    if (e > 5.0f && endSequenceAudio == 5) {
        endSequenceAudio = 6;
        Play("GiantBossDeath", giant.get(), 3.0f, true);
    }
    // The branches are tested from the latest time down, so one applies per call: at 9 s the zoom,
    // at 4.6 s the return to normal speed, at 3 s the tapping, and before 2.5 s none.
    if (e > 11.0f) {
        // One load: a slow load must not pile overlays up, however many frames it takes.
        if (fadeLoadStarted_) return;
        fadeLoadStarted_ = true;
        engine::Ref<GiantBossLevel> self = this;
        AA::LoadAsset<engine::Template>(
            [self](engine::TemplateRef overlay) {
                GiantBossLevel* level = self.get();
                if (!overlay || !level) return;
                engine::Object::instantiate(*overlay);
                ++level->fadeOverlaysCreated;
                // The fade begins once the overlay is there, with a fresh clock, so loading time
                // is not taken from its 3 s and 5 s marks.
                level->Enter(&Self::FadeOut, true);
            },
            AA::ConvertAssetPath(kFadeAddress));
    } else if (e > 8.0f) {
        const GameController* gc = Controller();
        engine::Camera* camera = gc && gc->gameCamera ? (gc->gameCamera->camera ? gc->gameCamera->camera : gc->gameCamera->getComponent<engine::Camera>()) : nullptr;
        if (camera) {
            // Zooms in by closing 0.5% of the gap to size 1 per call. A size of 5 becomes 4.98
            // after one call and about 2.6 after 180; the position below drifts at the same rate.
            camera->orthographicSize += (1.0f - camera->orthographicSize) * 0.005f;
            if (const Unit* r = raruzeze.get()) {
                engine::Transform& t = camera->gameObject().transform();
                engine::Vec3 p = t.position();
                const engine::Vec3 to = r->Position();
                p.x += (to.x - p.x) * 0.005f;
                p.y += (to.y - p.y) * 0.005f;
                t.setPosition(p);
            }
        }
    } else if (e > 4.5f) {
        // The tapping phase leaves the world's time scale anywhere between 0 and 1; without this
        // the rest of the scene would keep that speed.
        time.setTimeScale(1.0f);
        ShowTapPrompt(false);
        if (endSequenceAudio == 4) {
            endSequenceAudio = 5;
            Play("EndSequence4", raruzeze.get(), 1.0f, true);
        }
    } else if (e > 2.5f) {
        const float scale = time.timeScale();
        const bool recent = Now() - lastScreenTapTime < 0.4f;
        // Closes 40% of the gap per call, towards normal speed within 0.4 s of a tap and towards a
        // standstill otherwise. From 1 without taps the scale goes 0.6, 0.36, 0.216; from 0 after
        // a tap it goes 0.4, 0.64.
        time.setTimeScale(scale + ((recent ? 1.0f : 0.0f) - scale) * 0.4f);
        if (PressDown() && Now() - lastScreenTapTime > 0.4f) {
            lastScreenTapTime = Now();
            // Holding the press renews lastScreenTapTime but counts as one tap; the press must be
            // released before another can count.
            if (!screenTapped) {
                screenTapped = true;
                totalTaps += 1.0f;
                // Starting from a count of 2, the second tap plays EndSequence2 and the fourth
                // plays EndSequence3. The first and third are silent.
                if (endSequenceAudio == 3 && totalTaps > 3.0f) {
                    endSequenceAudio = 4;
                    Play("EndSequence3", raruzeze.get(), 1.0f, true);
                } else if (endSequenceAudio == 2 && totalTaps > 1.0f) {
                    endSequenceAudio = 3;
                    Play("EndSequence2", raruzeze.get(), 1.0f, true);
                }
            }
        } else if (!PressDown()) {
            screenTapped = false;
        }
        ShowTapPrompt(true);
    }
}

void Self::FadeOut() {
    ClearSelection();
    const float e = Elapsed();
    if (e > 3.0f) Frontend().FadeIn();
    if (e > 5.0f) {
        // Leaving the step in the same call means DelayedWin is requested once, while the fade
        // request above repeats from 3 s on.
        Enter(&Self::Finish, false);
        if (GameController* gc = Controller()) gc->DelayedWin();
    }
}

// The resting step: it stays current and keeps units from being selected while the win is on its
// way.
void Self::Finish() { ClearSelection(); }

}  // namespace ardenfall
