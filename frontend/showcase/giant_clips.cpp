/*
 * Scripts four giant and spawn fights as chains of steps. A step polls a distance or an
 * animation's progress and then assigns the next step; a step that starts a blow usually clears
 * `state`, so the script rests until the figure's hit event picks it up again. `attackTimes` tells
 * the hit handlers which phase the fight is in. The `update` methods run the step first and then
 * move the figures by the velocity fields, so a velocity set by a step counts in the same frame.
 * `Begin` resets phase and velocities, since a run can be cut off anywhere.
 */
#include "frontend/showcase/giant_clips.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "frontend/showcase/base_animation.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/effects/earthquake_effect.h"
#include "startup/effects/lightning.h"

namespace ardenfall {

namespace {
using G = SoundManager::MIXER_GROUP;
using clip::Figure;

void Say(DemoAnimation& c, const char* sound, Figure* at, float volume, bool spatial, int priority, G group) {
    // Without an object to sound from, nothing is played; there is no fallback to the clip object
    // here.
    if (engine::Object* o = clip::ObjectOf(at)) c.PlayClipSound(sound, *o, volume, spatial, priority, group);
}

// Shown anew, so an effect that plays when shown plays from its start.
void Replay(engine::Object* effect) {
    clip::Show(effect, false);
    clip::Show(effect, true);
}

void Wear(Figure* giant, const char* club, const char* helm) {
    // Does nothing before the skeleton exists, so the call has to come once the figure is set up.
    if (!giant || !giant->hasSkeleton()) return;
    giant->skeleton().setAttachment("weapon", club);
    giant->skeleton().setAttachment("giant-helm", helm);
}

// The slot "root" of a giant shows its star; the slot and the attachment are kept.
void ShowStar(Figure* giant, platform::Slot*& star, const platform::Attachment*& root) {
    if (!giant || !giant->hasSkeleton()) return;
    platform::Skeleton& skeleton = giant->skeleton();
    star = skeleton.findSlot("root");
    // The attachment is looked up by slot index, which comes from the skeleton's data. A negative
    // index means there is no such slot, and `root` becomes null.
    const int index = giant->skeletonData().findSlot("root");
    root = index >= 0 ? skeleton.getAttachment(index, "Starwdropshadow") : nullptr;
    skeleton.setAttachment("root", "Starwdropshadow");
}

constexpr engine::Vec3 kStill{0, 0, 0};
}  // namespace

// ------------------------------------------------------------------- dead to spawn

void DeadToSpawn::FirstStart() {
    auto life = lifeToken();
    // The giant's and the raruzeze's hits drive the script; the giant's sounds stay silent.
    clip::Subscribe(killer, life, [this](platform::TrackEntry&, const platform::AnimationEvent& e) {
        if (clip::IsHit(e)) GiantHit();
    });
    clip::Subscribe(zombie, life, [this](platform::TrackEntry&, const platform::AnimationEvent& e) {
        if (clip::IsHit(e)) ZombieHit();
        else PlaySoundEvent(e);
    });
    clip::Subscribe(raruzeze, life, [this](platform::TrackEntry&, const platform::AnimationEvent& e) {
        if (clip::IsHit(e)) RaruzezeHit();
        else PlaySoundEvent(e);
    });
    Wear(killer, "skins/bone/giant/giant_club_bone-3", "skins/bone/giant/giant_helm_bone-3");
    ShowStar(killer, star, root);
}

void DeadToSpawn::Begin() {
    // The phases are 0 until the raruzeze first strikes, 1 for its blow at the zombie, 2 for its
    // blow at the giant and 3 once the risen giant walks. `RaruzezeHit` and `ZombieHit` decide by
    // this number.
    attackTimes = 0;
    clip::Show(killer, true);
    clip::Show(killeder, true);
    // One zombie figure plays both risings, first for the fallen zazevovaro and later for the
    // giant, so it has to start hidden.
    clip::Show(zombie, false);
    clip::Show(DirtRise, false);
    clip::Show(raruzeze, false);
    clip::Place(raruzeze, {-2, 0, 0});
    clip::Place(killeder, {-0.3f, 0, 0});
    clip::Loops(killeder, "Zazevovaro-Stand1");
    spearv = giantv = zombiev = kStill;
    state = [this] { Kill(); };
}

void DeadToSpawn::update() {
    RunStep();
    clip::Move(raruzeze, spearv);
    clip::Move(zombie, zombiev);
    clip::Move(killer, giantv);
}

void DeadToSpawn::SpawnZombie(const std::string& skin, Figure* dead) {
    clip::Show(dead, false);
    clip::Show(zombie, true);
    if (zombie && zombie->hasSkeleton()) zombie->skeleton().setSkin(skin);
    if (engine::Object* z = clip::ObjectOf(zombie); z && dead) {
        // World positions are copied, so the zombie and the dirt appear where the body lay even if
        // their parents differ. With no body given, both stay where they are.
        z->transform().setPosition(dead->gameObject().transform().position());
        if (DirtRise) DirtRise->transform().setPosition(dead->gameObject().transform().position());
    }
    Replay(DirtRise);
    Say(*this, "GhoulsRiseDirt", zombie, 1, false, 128, G::DEFAULT);
    // The change to "Zombie-Stand" is the signal that `ZombieKill` and `ZombieKill2` wait for;
    // renaming the animation here would leave them polling.
    clip::PlaysThenLoops(zombie, "Zombie-Rise-Up", "Zombie-Stand");
}

void DeadToSpawn::Kill() {
    // The giant's return to its stand is timed by its victim's animation, not its own.
    const platform::TrackEntry* victim = clip::Current(killeder);
    // If the victim's current animation lasts 2 s, the giant's stand is queued with a delay of 2
    // s; without a victim entry the delay is 0.
    clip::PlaysThenLoops(killer, "Giant-Attack", "Giant-Stand", victim ? victim->duration() : 0.0f);
    // Handing over at once keeps the attack from being started again on the next frame.
    state = [this] { WaitKillederDead(); };
}

void DeadToSpawn::GiantHit() {
    Say(*this, "giant-activates-earthquake", killer, 1.5f, false, 0, G::DEFAULT);
    Say(*this, "giant-wind-up-earthquake", killer, 1.5f, false, 128, G::DEFAULT);
    if (GroundSlam && killer) {
        const engine::Vec3 at = clip::Local(killer);
        // The slam lies to the giant's left, at a reach that depends on the swing: with the giant
        // at x = 3, "Giant-Attack" puts it at 1.2.
        const float c = clip::Is(killer, "Giant-Attack") ? 1.8f : 2.2f;
        clip::Place(GroundSlam, {at.x - c, at.y, at.z});
        Replay(GroundSlam);
    }
    // `WaitKillederDead` has been polling since the swing began; starting "Death1" here is what
    // lets it go on.
    clip::Plays(killeder, "Death1");
    Say(*this, "Death", killer, 1.5f, false, 100, G::DUCK1);
}

void DeadToSpawn::WaitKillederDead() {
    // The body is replaced at 0.8 of its death animation, without waiting for the end.
    if (!clip::PlayedAtLeast(killeder, "Death1", 0.8f)) return;
    SpawnZombie("Zombie-Green", killeder);
    clip::Loops(killeder, "Zazevovaro-Stand1");
    state = [this] { ZombieKill(); };
}

void DeadToSpawn::ZombieKill() {
    if (!clip::Is(zombie, "Zombie-Stand")) return;
    // Starts the clock that `KillerDead` reads: the giant falls no sooner than 2 s after this
    // moment.
    changeTime = Now();
    clip::Show(raruzeze, true);
    clip::Loops(raruzeze, "Raruzeze-Run");
    // The two walk towards each other; at scale 1 the gap closes at 1.5 + 1.25 = 2.75 units per
    // second.
    spearv = {1.5f * scale, 0, 0};
    clip::Loops(zombie, "Zombie-Walk");
    zombiev = {-1.25f * scale, 0, 0};
    state = [this] { WaitRaruzezeKillDead(); };
}

void DeadToSpawn::WaitRaruzezeKillDead() {
    // Compares x alone. With the zombie at x = 1, the fight begins once the raruzeze is past 0.5.
    if (clip::Local(raruzeze).x <= clip::Local(zombie).x - 0.5f) return;
    spearv = zombiev = kStill;
    clip::Plays(zombie, "Zombie-Attack1");
    clip::PlaysThenLoops(raruzeze, "Raruzeze-Attack1", "Raruzeze-Stand1");
    // Set before the blow lands, because `RaruzezeHit` reads it to send the zombie to its death.
    // The zombie swings too, but its hit does not count in this phase.
    attackTimes = 1;
    state = nullptr;
}

void DeadToSpawn::RaruzezeHit() {
    if (attackTimes == 1) {
        clip::Plays(zombie, "Zombie-Death1");
        Say(*this, "GhoulsDeath", zombie, 1, true, 80, G::DEFAULT);
        state = [this] { ZombieDead(); };
        return;
    }
    // In phase 2 the blow was meant for the giant. Its death is left to a step because
    // `KillerDead` may still have to wait for its 2 s.
    state = [this] { KillerDead(); };
}

void DeadToSpawn::ZombieDead() {
    // The name is tested along with the progress, since the progress alone could belong to
    // whatever animation was current before.
    if (!clip::Is(zombie, "Zombie-Death1") || clip::Played(zombie) <= 0.85f) return;
    // Kept because the zombie is now hidden and will be moved to the giant later; the raruzeze's
    // next stop is measured from this spot.
    zombieLastX_ = clip::Local(zombie).x;
    clip::Show(zombie, false);
    clip::Loops(raruzeze, "Raruzeze-Run");
    spearv = {1.5f * scale, 0, 0};
    state = [this] { WaitRaruzezeKillGiant(); };
}

void DeadToSpawn::WaitRaruzezeKillGiant() {
    if (clip::Local(raruzeze).x <= zombieLastX_ - 1) return;
    spearv = giantv = kStill;
    clip::PlaysThenLoops(raruzeze, "Raruzeze-Attack1a", "Raruzeze-Stand1");
    // Phase 2 makes the next `RaruzezeHit` lead to `KillerDead`. Until that event arrives, no step
    // runs.
    attackTimes = 2;
    state = nullptr;
}

void DeadToSpawn::KillerDead() {
    // Polls until more than 2 s have passed since `ZombieKill` set `changeTime`.
    if (Now() - changeTime <= 2) return;
    clip::Show(zombie, false);
    clip::Plays(killer, "Giant-Death");
    Say(*this, "GiantDeath", killer, 1.5f, false, 200, G::DUCK2);
    state = [this] { WaitKillerDead(); };
}

void DeadToSpawn::WaitKillerDead() {
    if (!clip::PlayedAtLeast(killer, "Giant-Death", 0.8f)) return;
    // The same zombie figure rises again, now at the giant's position, and the giant is hidden in
    // exchange.
    SpawnZombie("Zombie-Green", killer);
    changeTime = Now();
    state = [this] { ZombieKill2(); };
}

void DeadToSpawn::ZombieKill2() {
    if (!clip::Is(zombie, "Zombie-Stand")) return;
    clip::Loops(zombie, "Zombie-Walk");
    zombiev = {-1.25f * scale, 0, 0};
    // Arms `ZombieHit`, which ignores the zombie's blows in every other phase.
    attackTimes = 3;
    state = [this] { ZombieKillRaruzeze(); };
}

void DeadToSpawn::ZombieKillRaruzeze() {
    // The same gap of 0.5 as in the first meeting, but this time the raruzeze stands still and the
    // zombie alone closes it.
    if (clip::Local(raruzeze).x <= clip::Local(zombie).x - 0.5f) return;
    spearv = zombiev = kStill;
    clip::Plays(zombie, "Zombie-Attack1");
    state = nullptr;
}

void DeadToSpawn::ZombieHit() {
    // The first zombie's swing harms nobody: only the risen giant's kills.
    if (attackTimes != 3) return;
    clip::Plays(raruzeze, "Death2");
    // Restarts the clock for the closing wait, so the raruzeze's death is seen before the clip
    // ends.
    changeTime = Now();
    Say(*this, "Death", raruzeze, 1.5f, false, 100, G::DUCK1);
    state = [this] { WaitInit(); };
}

void DeadToSpawn::WaitInit() {
    // Uses `ClosingWait()` in place of the base's fixed time and hides the zombie before closing,
    // so the base version is not called from here.
    if (Now() - changeTime <= ClosingWait()) return;
    clip::Show(zombie, false);
    Close();
}

// Actors and effects are registered; phase and velocities are not, because they belong to a run
// and are set again by `Begin`.
void DeadToSpawn::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<DeadToSpawn>("DeadToSpawn")
        .base<DemoAnimation>()
        .field("killeder", &DeadToSpawn::killeder)
        .field("zombie", &DeadToSpawn::zombie)
        .field("killer", &DeadToSpawn::killer)
        .field("raruzeze", &DeadToSpawn::raruzeze)
        .field("DirtRise", &DeadToSpawn::DirtRise)
        .field("GroundSlam", &DeadToSpawn::GroundSlam);
}

// ------------------------------------------------------------------- giant attack

void GiantAttack::FirstStart() {
    clip::Subscribe(giant, lifeToken(), [this](platform::TrackEntry& entry, const platform::AnimationEvent& e) {
        // The name comes from the entry that raised the event, so `GiantHit` can tell a swing from
        // a stomp without asking what is current. Other events of the giant are dropped.
        if (clip::IsHit(e)) GiantHit(entry.name());
    });
    // The zazevovaros play the same animations, and one of them is enough to give the sounds.
    if (zazevovaro1) AddEvent(*zazevovaro1);
}

void GiantAttack::Begin() {
    clip::Place(giant, {2.4f, 0, 0});
    clip::Place(zazevovaro1, {-2, -0.32f, 0});
    clip::Place(zazevovaro2, {-0.75f, 0.57f, 0});
    sword1Rigidbody = sword2Rigidbody = giantRigidbody = kStill;
    clip::Show(groundSlam, false);
    clip::Show(earthquakeEffect, false);
    attackTimes = 0;
    state = [this] { SwordRunToGiant(); };
}

void GiantAttack::update() {
    RunStep();
    clip::Move(zazevovaro1, sword1Rigidbody);
    clip::Move(zazevovaro2, sword2Rigidbody);
}

void GiantAttack::SwordRunToGiant() {
    clip::Loops(zazevovaro1, "Zazevovaro-Run");
    clip::Loops(zazevovaro2, "Zazevovaro-Run");
    clip::Loops(giant, "Giant-Stand");
    sword1Rigidbody = sword2Rigidbody = {1.5f * scale, 0, 0};
    state = [this] { WatiGiant(); };
}

void GiantAttack::WatiGiant() {
    const engine::Vec3 g = clip::Local(giant);
    // One zazevovaro within reach is enough; the giant waits only while both are at least 4 ×
    // scale away. At scale 1 the second starts about 3.2 units from the giant, so the first attack
    // follows at once.
    if (clip::Distance(clip::Local(zazevovaro1), g) >= 4 * scale && clip::Distance(clip::Local(zazevovaro2), g) >= 4 * scale)
        return;
    // Chosen by the old count and then advanced: 0 swings and becomes 1, 1 swings and becomes 2, 2
    // stomps and becomes 0.
    if (attackTimes == 2) state = [this] { GiantStomp(); };
    else state = [this] { GiantAttackSword(); };
    attackTimes = (attackTimes + 1) % 3;
}

void GiantAttack::GiantAttackSword() {
    // Reads the count after it was advanced, so 1 means the first swing of the cycle and 2 the
    // second.
    clip::Plays(giant, attackTimes == 1 ? "Giant-Attack" : "Giant-Attack2");
    state = nullptr;
}

void GiantAttack::GiantStomp() {
    clip::Plays(giant, "Giant-Stomp");
    state = nullptr;
}

void GiantAttack::Stun(float speed) {
    Say(*this, "Death", zazevovaro2, 1.5f, false, 200, G::DUCK2);
    Say(*this, "Death", zazevovaro1, 1.5f, false, 200, G::DUCK2);
    // Throws both back to the left. `SwordStand` ends the slide, so how far they fly depends on
    // this speed and on how long the fallback animation takes to reach 0.4.
    sword1Rigidbody = sword2Rigidbody = {-speed * scale, 0, 0};
    clip::Plays(zazevovaro1, "Generic-Fallback");
    clip::Plays(zazevovaro2, "Generic-Fallback");
    state = [this] { SwordStand(); };
}

void GiantAttack::GiantHit(const std::string& animation) {
    if (animation == "Giant-Attack" || animation == "Giant-Attack2") {
        Say(*this, "giant-activates-earthquake", giant, 1.5f, false, 0, G::DEFAULT);
        Say(*this, "giant-wind-up-earthquake", giant, 1.5f, false, 128, G::DEFAULT);
        // At scale 1 the giant stands at 2.4, so "Giant-Attack" puts the slam at x = 0.6 and
        // "Giant-Attack2" at 0.2.
        const float c = animation == "Giant-Attack" ? 1.8f : 2.2f;
        const engine::Vec3 at = clip::Local(giant);
        clip::Place(groundSlam, {at.x - c * scale, at.y, at.z});
        Replay(groundSlam);
        Stun(3);
    } else if (animation == "Giant-Stomp") {
        Say(*this, "giant-earthquake", giant, 1, false, 128, G::DEFAULT);
        if (earthquakeEffect) {
            earthquakeEffect->transform().setLocalScale({0.2f, 0.2f, 0.2f});
            clip::Show(earthquakeEffect, true);
            // The crack needs the effect component, the giant and the end point; if one is absent,
            // the effect object is shown without being set up.
            if (auto* crack = earthquakeEffect->getComponent<EarthquakeEffect>(); crack && giant && scalerenderPoint) {
                const engine::Vec3 from = giant->gameObject().transform().position();
                crack->Setup({from.x - 0.7f, from.y, from.z}, scalerenderPoint->transform().position(), 0.8f);
            }
        }
        // The stomp throws harder than a swing, 5 against 3 units per second at scale 1.
        Stun(5);
    }
}

void GiantAttack::SwordStand() {
    // Two marks on the fallback animation: at 0.4 the slide stops, and at 0.9 the charge starts
    // again. Until the second is reached, this step runs every frame.
    if (clip::Played(zazevovaro1) >= 0.4f) sword1Rigidbody = sword2Rigidbody = kStill;
    if (clip::Played(zazevovaro2) < 0.9f) return;
    clip::Loops(zazevovaro1, "Zazevovaro-Run");
    clip::Loops(zazevovaro2, "Zazevovaro-Run");
    sword1Rigidbody = sword2Rigidbody = {1.5f * scale, 0, 0};
    // Set before `EndPlay` is called below, so that whatever the player does to the clip in that
    // call is not overwritten afterwards.
    state = [this] { WatiGiant(); };
    // The stomp ends a cycle of three: outside REPEAT the player hears of it, and the
    // zazevovaros go on charging from where they were knocked to.
    if (attackTimes == 0) {
        Trace("closed");
        if (!InRepeat() && baseAnimation) baseAnimation->EndPlay();
    }
}

void GiantAttack::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<GiantAttack>("GiantAttack")
        .base<DemoAnimation>()
        .field("giant", &GiantAttack::giant)
        .field("zazevovaro1", &GiantAttack::zazevovaro1)
        .field("zazevovaro2", &GiantAttack::zazevovaro2)
        .field("earthquakeEffect", &GiantAttack::earthquakeEffect)
        .field("groundSlam", &GiantAttack::groundSlam)
        .field("scalerenderPoint", &GiantAttack::scalerenderPoint);
}

// ------------------------------------------------------------------- voltaic

void Voltaic::FirstStart() {
    ShowStar(giant, star, root);
    if (raruzeze) AddEvent(*raruzeze);
    if (sword) AddEvent(*sword);
    clip::Subscribe(giant, lifeToken(), [this](platform::TrackEntry&, const platform::AnimationEvent& e) {
        // Unlike in the other giant clips, the giant's remaining events are passed on to the sound
        // handler.
        if (clip::IsHit(e)) GiantHit();
        else PlaySoundEvent(e);
    });
    Wear(giant, "skins/voltaic/giant-voltaic/giant_club_volt-3", "skins/voltaic/giant-voltaic/giant_helm_volt-3");
}

void Voltaic::Begin() {
    clip::Show(giant, true);
    clip::Show(raruzeze, true);
    clip::Place(giant, {2 * scale, 0, 0});
    // The giant and the raruzeze start exactly 4 × scale apart, the distance that `WaitDistance`
    // tests, so the first swing comes almost as soon as the run begins.
    clip::Place(raruzeze, {-2 * scale, 0, 0});
    clip::Place(sword, {-2.5f * scale, 0.25f, 0});
    clip::Show(LightingGround, false);
    clip::Show(LightingSpark, false);
    clip::Show(LigthingSpellStrike, false);
    spear = swordr = {1.5f * scale, 0, 0};
    giantr = kStill;
    clip::Loops(raruzeze, "Raruzeze-Run");
    clip::Loops(giant, "Giant-Walk");
    clip::Loops(sword, "Zazevovaro-Run");
    state = [this] { WaitDistance(); };
    attackTimes = 0;
}

void Voltaic::update() {
    RunStep();
    clip::Move(raruzeze, spear);
    clip::Move(sword, swordr);
}

void Voltaic::WaitDistance() {
    if (std::abs(clip::Local(raruzeze).x - clip::Local(giant).x) >= 4 * scale) return;
    giantr = kStill;
    // The random choice is not stored: `GiantHit` finds out which swing it was from the animation
    // still playing.
    const bool first = engine::World::current().random().range(0, 2) == 0;
    clip::PlaysThenLoops(giant, first ? "Giant-Attack" : "Giant-Attack2", "Giant-Stand");
    // Counts the swings of this run: the first knocks the attackers back and the second kills
    // them.
    ++attackTimes;
    state = nullptr;
}

void Voltaic::Strike(engine::Object* bolt, engine::Object* ground, engine::Object* spark, Figure* target) {
    const engine::Vec3 at = clip::Local(target);
    clip::Show(bolt, true);
    if (auto* lightning = bolt ? bolt->getComponent<Lightning>() : nullptr) {
        lightning->ProbabilityAdditionalLightning = 0.5f;
        lightning->MaxTimeLifeSubLightning = 0.5f;
        const float r = engine::World::current().random().range(-5.0f, 5.0f);
        // The bolt falls from 15 above the target and up to 5 to either side. Its z is taken from
        // the target's y: for a target at (1, 0.25) and a shift of 3, it runs from (4, 15.25, 0.3)
        // to (1, 0.25, 0.3).
        lightning->Create({at.x + r, at.y + 15, at.y + 0.05f}, {at.x, at.y, at.y + 0.05f});
    }
    for (engine::Object* o : {ground, spark}) {
        // Moved before being replayed, so the effect starts at the target and not where the last
        // strike left it.
        clip::Place(o, at);
        Replay(o);
    }
    Say(*this, "quick-lightning", target, 1.5f, true, 50, G::DUCK2);
}

void Voltaic::GiantHit() {
    // Each attacker has its own bolt, ground and spark objects, so both strikes can be seen at the
    // same time.
    Strike(LigthingSpellStrike, LightingGround, LightingSpark, raruzeze);
    Strike(LigthingSpellStrike2, LightingGround2, LightingSpark2, sword);
    const engine::Vec3 at = clip::Local(giant);
    const float c = clip::Is(giant, "Giant-Attack") ? 1.8f : 2.2f;
    clip::Place(groundSlam, {at.x - c * scale, at.y, at.z});
    Replay(groundSlam);
    // After the first swing the script goes through `Stun` and back to `WaitDistance`; any later
    // one falls through to the deaths below.
    if (attackTimes == 1) {
        Stun();
        return;
    }
    spear = swordr = kStill;
    clip::Plays(raruzeze, "Death1");
    clip::Plays(sword, "Death1");
    Say(*this, "Death", raruzeze, 1.5f, false, 100, G::DUCK1);
    state = [this] { WaitDead(); };
}

void Voltaic::Stun() {
    Say(*this, "Death", sword, 1.5f, false, 200, G::DUCK2);
    Say(*this, "Death", raruzeze, 1.5f, false, 200, G::DUCK2);
    // Faster than the run-up of 1.5, and to the left; `SwordStand` stops it partway through the
    // fallback animation.
    spear = swordr = {-4 * scale, 0, 0};
    clip::Plays(sword, "Generic-Fallback");
    clip::Plays(raruzeze, "Generic-Fallback");
    state = [this] { SwordStand(); };
}

void Voltaic::SwordStand() {
    // The sword's progress stops the slide for both, while the raruzeze's progress on the next
    // line decides when both run again.
    if (clip::Played(sword) >= 0.4f) spear = swordr = kStill;
    if (clip::Played(raruzeze) < 0.9f) return;
    clip::Loops(sword, "Zazevovaro-Run");
    clip::Loops(raruzeze, "Raruzeze-Run");
    spear = swordr = {1.5f * scale, 0, 0};
    state = [this] { WaitDistance(); };
}

void Voltaic::WaitDead() {
    // The raruzeze's death alone is watched; the sword's "Death1" began in the same call.
    if (!clip::PlayedAtLeast(raruzeze, "Death1", 0.85f)) return;
    // Must be set before `WaitInit` gets its turn, as the closing wait counts from here.
    changeTime = Now();
    state = [this] { WaitInit(); };
    clip::Show(raruzeze, false);
}

void Voltaic::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<Voltaic>("Voltaic")
        .base<DemoAnimation>()
        .field("giant", &Voltaic::giant)
        .field("raruzeze", &Voltaic::raruzeze)
        .field("sword", &Voltaic::sword)
        .field("LigthingSpellStrike", &Voltaic::LigthingSpellStrike)
        .field("LightingGround", &Voltaic::LightingGround)
        .field("LightingSpark", &Voltaic::LightingSpark)
        .field("LigthingSpellStrike2", &Voltaic::LigthingSpellStrike2)
        .field("LightingGround2", &Voltaic::LightingGround2)
        .field("LightingSpark2", &Voltaic::LightingSpark2)
        .field("groundSlam", &Voltaic::groundSlam);
}

// ------------------------------------------------------------------- dorururu

void DorururuSpawn::FirstStart() {
    // Our dorururu's spells mark their moment with "Cast" (the battle reads that one); the
    // clip takes it beside "Hit" and "hit".
    clip::Subscribe(dorururu, lifeToken(), [this](platform::TrackEntry& entry, const platform::AnimationEvent& e) {
        if (!clip::IsHit(e)) {
            PlaySoundEvent(e);
            return;
        }
        // The spell that raised the event decides what it does: "Dorururu-Spell2" summons and
        // "Dorururu-Spell1" strikes. A hit from any other animation has no effect.
        if (entry.name() == "Dorururu-Spell2") Summon();
        else if (entry.name() == "Dorururu-Spell1") Blast();
    });
    if (sword) AddEvent(*sword);
    for (Figure* minion : {minion1, minion2}) {
        if (!minion) continue;
        // The skeleton is used without a check here, so this must run once both minions have
        // theirs.
        minion->skeleton().setAttachment("helm", "upgrades/minionhelm");
        minion->skeleton().setAttachment("weapon", "upgrades/minionsword");
    }
}

void DorururuSpawn::Begin() {
    clip::Show(dorururu, true);
    for (Figure* f : {minion1, minion2, sword}) clip::Show(f, false);
    clip::Show(SpawmMinion, false);
    clip::Show(DorururuStun, false);
    m1 = m2 = swordr = kStill;
    minionnum = 0;
    attackTimes = 0;
    // No step is set: the event inside this spell calls `Summon`, which gives the clip its first
    // one.
    clip::PlaysThenLoops(dorururu, "Dorururu-Spell2", "Dorururu-Stand");
}

void DorururuSpawn::update() {
    RunStep();
    clip::Move(minion1, m1);
    clip::Move(minion2, m2);
    clip::Move(sword, swordr);
}

void DorururuSpawn::Summon() {
    // Both minions are out, so a further summoning event changes nothing.
    if (minionnum >= 2) return;
    Replay(SpawmMinion);
    // The first minion goes up and to the left, the second down and to the left. At scale 1 that
    // is (-1.5, 0.5) or (-1.5, -0.5), a pace of about 1.58 units per second.
    const bool first = minionnum == 0;
    Figure* minion = first ? minion1 : minion2;
    clip::Show(minion, true);
    clip::Place(minion, {0, 0, 0});
    clip::Plays(minion, "Zazevovaro-Run");
    (first ? m1 : m2) = {-1.5f * scale, (first ? 0.5f : -0.5f) * scale, 0};
    Say(*this, "SpawnMinion", dorururu, 0.5f, true, 200, G::DUCK2);
    // Raised after the choice above, so `WaitMinionFormation` sees 1 while the first minion walks
    // and 2 while the second does.
    ++minionnum;
    state = [this] { WaitMinionFormation(); };
}

void DorururuSpawn::WaitMinionFormation() {
    const engine::Vec3 d = clip::Local(dorururu);
    if (minionnum == 1) {
        // Here the step waits for distance, not nearness: the minion walks on until it is more
        // than `scale` away from the dorururu.
        if (clip::Distance(clip::Local(minion1), d) <= scale) return;
        clip::Loops(minion1, "Zazevovaro-Stand1");
        m1 = kStill;
        // Casting the same spell again brings the second minion, as its event leads back to
        // `Summon`; until then no step runs.
        clip::PlaysThenLoops(dorururu, "Dorururu-Spell2", "Dorururu-Stand");
        clip::Show(SpawmMinion, false);
        state = nullptr;
        return;
    }
    if (clip::Distance(clip::Local(minion2), d) <= scale) return;
    m2 = kStill;
    clip::Loops(minion2, "Zazevovaro-Stand1");
    clip::Show(sword, true);
    // The sword enters only after both minions stand, and runs in from the left.
    clip::Place(sword, {-6 * scale, 0, 0});
    clip::Loops(sword, "Zazevovaro-Run");
    swordr = {1.5f * scale, 0, 0};
    state = [this] { WatiSword(); };
}

void DorururuSpawn::WatiSword() {
    // Used for both charges: `WaitSwordStand` returns here after the first blast, and the second
    // approach then ends in the sword's death.
    if (clip::Distance(clip::Local(sword), clip::Local(dorururu)) >= 5 * scale) return;
    clip::PlaysThenLoops(dorururu, "Dorururu-Spell1", "Dorururu-Stand");
    state = nullptr;
}

void DorururuSpawn::Blast() {
    // The first blast (0) knocks the sword back and the second (1) kills it. Later ones are
    // counted but do nothing else.
    if (attackTimes < 2) {
        Replay(DorururuStun);
        Say(*this, "Death", sword, 1.5f, false, 100, G::DUCK1);
        if (attackTimes == 0) {
            clip::Plays(sword, "Generic-Fallback");
            swordr = {-3 * scale, 0, 0};
            state = [this] { WaitSwordStand(); };
        } else {
            clip::Plays(sword, "Death1");
            swordr = kStill;
            state = [this] { WaitSwordDead(); };
        }
        Say(*this, "Pain", sword, 1.5f, false, 200, G::DUCK2);
    }
    ++attackTimes;
}

void DorururuSpawn::WaitSwordStand() {
    // At 0.4 of the fallback animation the slide ends, and the sword lies still until 0.9, when it
    // charges again.
    if (clip::Played(sword) >= 0.4f) swordr = kStill;
    if (clip::Played(sword) < 0.9f) return;
    clip::Loops(sword, "Zazevovaro-Run");
    swordr = {1.5f * scale, 0, 0};
    state = [this] { WatiSword(); };
}

void DorururuSpawn::WaitSwordDead() {
    if (!clip::PlayedAtLeast(sword, "Death1", 0.8f)) return;
    clip::Show(sword, false);
    // The closing wait counts from the moment the body disappears; the dorururu and the minions
    // stay in view meanwhile.
    changeTime = Now();
    state = [this] { WaitInit(); };
}

void DorururuSpawn::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<DorururuSpawn>("DorururuSpawn")
        .base<DemoAnimation>()
        .field("dorururu", &DorururuSpawn::dorururu)
        .field("sword", &DorururuSpawn::sword)
        .field("minion1", &DorururuSpawn::minion1)
        .field("minion2", &DorururuSpawn::minion2)
        .field("SpawmMinion", &DorururuSpawn::SpawmMinion)
        .field("DorururuStun", &DorururuSpawn::DorururuStun);
}

// The single entry point for registering these clips; a clip added to this group needs its own
// line here.
void RegisterGiantClips() {
    DeadToSpawn::registerComponent();
    GiantAttack::registerComponent();
    Voltaic::registerComponent();
    DorururuSpawn::registerComponent();
}

}  // namespace ardenfall
