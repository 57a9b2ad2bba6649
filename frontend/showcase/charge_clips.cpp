/*
 * Plays five short staged fights, each a small state machine over skeleton figures. Begin puts the
 * figures at their start places, resets what the previous showing changed and sets their speeds;
 * update moves them and then runs the base class's update. The current step sits in `state`, polls
 * a distance or an animation and installs the next step, or null when only an animation event can
 * carry the fight on. Those events reach the handlers set up in Subscribe, which play sounds, kill
 * figures and call Close. Start places and speeds are multiplied by `scale`, so a clip keeps its
 * proportions at another size.
 */
#include "frontend/showcase/charge_clips.h"

#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

namespace {
using Group = SoundManager::MIXER_GROUP;
// Both spellings are listed so that either event name reaches the same handler.
const std::vector<std::string> kHits = {"hit", "Hit"};
const std::vector<std::string> kHitsAndCast = {"Hit", "hit", "Cast"};

// A missing figure, or one without a skeleton, is left alone.
void SetWeapon(Figure* f, const std::string& attachment) {
    if (f && f->hasSkeleton()) f->skeleton().setAttachment("weapon", attachment);
}
}  // namespace

// ------------------------------------------------------------------- raruzeze and spear

void RaruzezeSpear::Subscribe() {
    // One handler serves several animations, so the one playing at the moment of the event decides
    // its meaning: the bash, the throw, or an ordinary hit that only makes a sound. Renaming an
    // animation in Duel means renaming it here too.
    OnHit(raruzeze, kHitsAndCast, [this] {
        if (Is(raruzeze, "Raruzeze-Attack2")) {
            Sound("StrikeShield", sword, 0.3f, false, 254, Group::DUCK2);
            // The bash leaves it in that pose: the duel does not restart its attack.
            Play(sword, "Hit-Head-Butt2", false);
        } else if (Is(raruzeze, "Raruzeze-Throw")) {
            SpawnSpear();
        } else {
            Sound("Death", sword, 1.5f, false, 100, Group::DUCK1);
        }
    });
    OnHit(sword, kHitsAndCast, [this] { Sound("ImpactShield", raruzeze, 0.4f, true, 253, Group::DUCK3); });
}

void RaruzezeSpear::Begin() {
    Trace("Init");
    // The figures start 4 * scale apart and approach at equal speed. Duel stops them once the gap
    // is below `scale`, so each covers about 1.5 * scale first.
    Place(sword, -4 * scale, 0, 0);
    Place(raruzeze, 0, 0, 0);
    Play(sword, "Zazevovaro-Run", true);
    Play(raruzeze, "Raruzeze-Run", true);
    Show(sword, true);
    Show(raruzeze, true);
    // Undoes the weapon change made by SpawnSpear, so a repeated showing starts armed again.
    SetWeapon(raruzeze, "classic-raruzeze-spear-0");
    Show(arrow, false);
    attackTimes = 0;
    swordr = {1.5f * scale, 0};
    // Despite its name, `spear` is the movement of `raruzeze`; `swordr` is that of `sword`.
    spear = {-1.5f * scale, 0};
    canPlay = true;
    state = nullptr;  // the duel runs in the frame logic
}

void RaruzezeSpear::update() {
    Step(raruzeze, spear);
    Step(sword, swordr);
    if (arrow && arrow->activeSelf()) {
        const float dt = engine::World::current().time().deltaTime();
        const engine::Vec3 p = arrow->transform().localPosition();
        arrow->transform().setLocalPosition({p.x + arrowR.x * dt, p.y + arrowR.y * dt, 0});
    }
    // After the throw `canPlay` is false, which keeps Duel from putting a run or an attack over
    // the death animation.
    if (raruzeze && sword && raruzeze->gameObject().activeSelf() && sword->gameObject().activeSelf() && canPlay) Duel();
    DemoAnimation::update();
}

// Runs every frame while the fight is on, so it starts an animation only after checking what is
// playing; otherwise it would restart it each frame.
void RaruzezeSpear::Duel() {
    if (std::fabs(X(raruzeze) - X(sword)) >= scale) {
        swordr = {1.5f * scale, 0};
        spear = {-1.5f * scale, 0};
        if (!Is(sword, "Zazevovaro-Run")) Play(sword, "Zazevovaro-Run", true);
        if (!Is(raruzeze, "Raruzeze-Run")) Play(raruzeze, "Raruzeze-Run", true);
        return;
    }
    swordr = spear = {};
    // The attack loops unless the figure is in the bash or death pose, which the hit handler and
    // SpawnSpear set and which must not be overwritten.
    if (!Is(sword, "Zazevovaro-Attack1") && !Is(sword, "Hit-Head-Butt2") && !Is(sword, "Death-Headshot-Spear"))
        Play(sword, "Zazevovaro-Attack1", true);
    // With nothing playing, the block fills in and counts as a step: at `attackTimes` 1 it becomes
    // 2, and case 2 then waits for that block as usual.
    if (!Current(raruzeze)) {
        Play(raruzeze, "Raruzeze-Block-Attack1", false);
        ++attackTimes;
        return;
    }
    // `attackTimes` is the step of the duel, not a count of blows: 0 starts the bash, 1 waits for
    // it and blocks, 2 waits for the block and throws. At 3 nothing more is started here; the
    // throw's own hit event calls SpawnSpear.
    switch (attackTimes) {
        case 0:
            Play(raruzeze, "Raruzeze-Attack2", false);
            attackTimes = 1;
            break;
        case 1:
            if (PlayedPast(raruzeze, "Raruzeze-Attack2", 0.8f)) {
                Play(raruzeze, "Raruzeze-Block-Attack1", false);
                attackTimes = 2;
            }
            break;
        case 2:
            if (PlayedPast(raruzeze, "Raruzeze-Block-Attack1", 0.8f)) {
                PlayThenLoop(*raruzeze, "Raruzeze-Throw", "Raruzeze-Stand1");
                attackTimes = 3;
            }
            break;
        default: break;
    }
}

void RaruzezeSpear::SpawnSpear() {
    Trace("spear");
    Play(sword, "Death-Headshot-Spear", false);
    // Must be cleared together with setting `state`: the frame logic gives up the figures and
    // WaitSwordDeath takes over.
    canPlay = false;
    SetWeapon(raruzeze, "spartan_weapon0002");  // the spear has left its hand
    Sound("Death", sword, 1.5f, false, 100, Group::DUCK1);
    state = [this] { WaitSwordDeath(); };
}

void RaruzezeSpear::WaitSwordDeath() {
    if (!PlayedPast(sword, "Death-Headshot-Spear", 0.8f)) return;
    Show(sword, false);
    // The hidden figure is put back into its run, so it does not keep the death pose.
    Play(sword, "Zazevovaro-Run", true);
    Close();
}

void RaruzezeSpear::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<RaruzezeSpear>("RaruzezeSpear")
        .base<DemoAnimation>()
        .field("raruzeze", &RaruzezeSpear::raruzeze)
        .field("sword", &RaruzezeSpear::sword)
        .field("arrow", &RaruzezeSpear::arrow)
        .method("SpawnSpear", &RaruzezeSpear::SpawnSpear);
}

// ------------------------------------------------------------------- brammokan charge

float BrammCharge::WorldGap() const {
    // An infinite gap never falls below a threshold, so Run and WaitCollider return early and
    // their dereferences of `bramm` and `sword` are reached only when both exist.
    if (!bramm || !sword) return INFINITY;
    return std::fabs(bramm->transform().position().x - sword->transform().position().x);
}

void BrammCharge::Subscribe() {
    // The handler does not ask which animation is playing: any hit event of `bramm` ends the clip.
    // Only the attacks should therefore carry one.
    OnHit(bramm, kHits, [this] {
        Trace("finish");
        Play(sword, "Death1", false);
        Play(bramm, "Bramm-Stand1", true);
        Close();
    });
    // The event hookup takes a reference, hence the check for an absent figure.
    if (sword) AddEvent(*sword);
}

void BrammCharge::Begin() {
    Trace("Init");
    Place(sword, swordInitpos * scale, 0, 0);
    Place(bramm, brammInitpos * scale, 0, 0);
    Play(sword, "Zazevovaro-Run", true);
    Play(bramm, "Bramm-Run", true);
    Show(sword, true);
    Show(bramm, true);
    brammvec = {speed * scale, 0};
    swordvec = {-speed * scale, 0};
    state = [this] { Run(); };
}

void BrammCharge::update() {
    Step(bramm, brammvec);
    Step(sword, swordvec);
    DemoAnimation::update();
}

void BrammCharge::Run() {
    // World distances: the charge does not follow the clip's scale.
    if (WorldGap() >= minRunCharge) return;
    Trace("charge");
    PlayThenLoop(*bramm, "Bramm-Run-Into-Charge", "Bramm-Run-Charge");
    // Only `bramm` speeds up, so the gap that closed at 2 * speed * scale now closes at 3 * speed
    // * scale.
    brammvec = {2 * speed * scale, 0};
    state = [this] { WaitCollider(); };
}

void BrammCharge::WaitCollider() {
    if (WorldGap() >= chargedis) return;
    Trace("impact");
    PlayThenLoop(*sword, "Hit-Head-Butt2", "Zazevovaro-Stand3");
    // Both must stop here, since update keeps moving them by these vectors whatever the step.
    brammvec = swordvec = {};
    Play(bramm, "Bramm-Stand1", false);
    state = [this] { WaitStand(); };
}

void BrammCharge::WaitStand() {
    // The stand follows the head-butt reaction, so reaching it means that `sword` has recovered
    // and the attack can begin.
    if (!Is(sword, "Zazevovaro-Stand3")) return;
    // Drawn anew at each showing.
    const int attack = engine::World::current().random().range(1, 4);
    Trace("attack");
    Play(bramm, "Bramm-Attack" + std::to_string(attack), false);
    // From here only the hit event of the attack moves the clip on to its end.
    state = nullptr;
}

void BrammCharge::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<BrammCharge>("BrammCharge")
        .base<DemoAnimation>()
        .field("bramm", &BrammCharge::bramm)
        .field("sword", &BrammCharge::sword)
        .field("brammInitpos", &BrammCharge::brammInitpos)
        .field("swordInitpos", &BrammCharge::swordInitpos)
        .field("brammCahrgepos", &BrammCharge::brammCahrgepos)
        .field("minRunCharge", &BrammCharge::minRunCharge)
        .field("chargedis", &BrammCharge::chargedis)
        .field("speed", &BrammCharge::speed);
}

// ------------------------------------------------------------------- crawler

void CrawlerClip::Subscribe() {
    // The first hit is only heard, the second kills and closes the clip. The test is for exactly
    // 2, so Begin must reset the count; otherwise a repeated showing would count on from 2 to 3
    // and never finish.
    OnHit(crawler, kHits, [this] {
        ++attackTimes;
        if (attackTimes == 2) {
            Play(sword, "Death1", false);
            Play(crawler, "stand", true);
            Close();
            return;
        }
        Sound("Death", sword, 1.5f, false, 100, Group::DUCK1);
    });
    if (sword) AddEvent(*sword);
}

void CrawlerClip::Begin() {
    Trace("Init");
    Place(sword, swordInitpos * scale, 0, 0);
    Place(crawler, crawlerInitpos * scale, 0, 0);
    Play(sword, "Zazevovaro-Run", true);
    Play(crawler, "run", true);
    // Must follow Play, because it changes the entry Play has just put on track 0. The run cycle
    // is quickened by the same 1.5 that multiplies the crawler's movement below.
    if (platform::TrackEntry* run = crawler ? crawler->state().getCurrent(0) : nullptr) run->timeScale = 1.5f;
    Show(sword, true);
    Show(crawler, true);
    swordvec = {-speed * scale, 0};
    crawlervec = {1.5f * speed * scale, 0};
    attackTimes = 0;
    state = [this] { Run(); };
}

void CrawlerClip::update() {
    Step(crawler, crawlervec);
    Step(sword, swordvec);
    DemoAnimation::update();
}

void CrawlerClip::Run() {
    if (std::fabs(X(crawler) - X(sword)) >= scale) return;
    Trace("bite");
    crawlervec = swordvec = {};
    Play(crawler, "attack1", false);
    // Queued behind the first attack rather than played, so the two bites follow one another.
    Queue(crawler, "attack2", false);
    Play(sword, "Zazevovaro-Attack1", true);
    state = nullptr;
}

void CrawlerClip::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<CrawlerClip>("CrawlerClip")
        .base<DemoAnimation>()
        .field("crawler", &CrawlerClip::crawler)
        .field("sword", &CrawlerClip::sword)
        .field("crawlerInitpos", &CrawlerClip::crawlerInitpos)
        .field("swordInitpos", &CrawlerClip::swordInitpos)
        .field("speed", &CrawlerClip::speed);
}

// ------------------------------------------------------------------- bomber

std::vector<Figure*> BoomerBoom::Figures() {
    // The paths are resolved once and the figures kept. Subscribe, Begin and Run work on `swords`,
    // so this has to come before them.
    if (swords.empty()) swords = FindFigures(swordPaths);
    std::vector<Figure*> all = swords;
    all.push_back(crawler);
    return all;
}

void BoomerBoom::Subscribe() {
    OnHit(crawler, kHits, [this] {
        Trace("explode");
        // The swords were still running during the smash; this stops them as they fall.
        swordvec = {};
        for (Figure* s : swords) Play(s, "Death1", false);
        if (effect && crawler) {
            // Local coordinates are copied, so the effect lands on the crawler only if both are
            // placed in the same parent space.
            effect->transform().setLocalPosition(crawler->transform().localPosition());
            effect->setActive(true);
        }
        Show(crawler, false);
        Close();
        Sound("mediumExplosion", crawler, 2, true, 80, Group::DEFAULT);
    });
    for (Figure* s : swords) AddEvent(*s);
}

void BoomerBoom::Begin() {
    Trace("Init");
    for (std::size_t i = 0; i < swords.size(); ++i) {
        // A sword without a start value begins at 0. Its height is kept as it stands, so swords
        // laid out in rows stay in them.
        const float x = i < swordInitpos.size() ? swordInitpos[i] : 0.0f;
        Place(swords[i], x * scale, LocalOf(swords[i]).y, 0);
        Play(swords[i], "Zazevovaro-Run", true);
        Show(swords[i], true);
    }
    // Hides the explosion left from an earlier showing, so that the next one can appear afresh.
    Show(effect, false);
    Place(crawler, crawlerInitpos * scale, 0, 0);
    Play(crawler, "run", true);
    Show(crawler, true);
    swordvec = {-speed * scale, 0};
    crawlervec = {1.2f * speed * scale, 0};
    attackTimes = 0;
    state = [this] { Run(); };
}

void BoomerBoom::update() {
    Step(crawler, crawlervec);
    for (Figure* s : swords) Step(s, swordvec);
    DemoAnimation::update();
}

void BoomerBoom::Run() {
    // Only the first sword is measured, so it should be the one nearest the crawler. The other
    // swords have no say in when the smash begins.
    if (swords.empty() || std::fabs(X(crawler) - X(swords.front())) >= scale) return;
    Trace("smash");
    // Only the crawler halts; the swords run on into the blast until the hit event.
    crawlervec = {};
    Play(crawler, "smash", false);
    state = nullptr;
}

// The scene field "swords" fills `swordPaths`, not the list of figures, which is resolved from it
// later.
void BoomerBoom::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<BoomerBoom>("BoomerBoom")
        .base<DemoAnimation>()
        .field("crawler", &BoomerBoom::crawler)
        .field("swords", &BoomerBoom::swordPaths)
        .field("crawlerInitpos", &BoomerBoom::crawlerInitpos)
        .field("swordInitpos", &BoomerBoom::swordInitpos)
        .field("speed", &BoomerBoom::speed)
        .field("effect", &BoomerBoom::effect);
}

// ------------------------------------------------------------------- ripprider

std::vector<Figure*> RippriderAttack::Figures() {
    if (swords.empty()) swords = FindFigures(swordPaths);
    std::vector<Figure*> all = swords;
    all.push_back(ripprider);
    return all;
}

void RippriderAttack::Subscribe() {
    // The clip's scales mirror the rider while it rides right: our rider's skeleton is drawn
    // facing right, so it is turned about once to match them.
    if (ripprider) ripprider->setFacing(-1);
    OnHit(ripprider, kHits, [this] {
        // Two passes make the fight: the first hit sends the rider on to RunBase for a turn, the
        // second kills and stops everyone.
        ++attackTimes;
        if (attackTimes == 2) {
            Trace("kill");
            for (Figure* s : swords) Play(s, "Death1", false);
            Play(ripprider, "Stand", true);
            rippridervec = swordvec = {};
            Close();
            return;
        }
        Trace("through");
        Sound("Death", swords.empty() ? nullptr : swords.front(), 1.5f, false, 100, Group::DUCK1);
        state = [this] { RunBase(); };
    });
    for (Figure* s : swords) AddEvent(*s);
}

void RippriderAttack::Begin() {
    Trace("Init");
    for (std::size_t i = 0; i < swords.size(); ++i) {
        const float x = i < swordInitpos.size() ? swordInitpos[i] : 0.0f;
        Place(swords[i], x * scale, LocalOf(swords[i]).y, 0);
        Play(swords[i], "Zazevovaro-Run", true);
        Show(swords[i], true);
        // The negative x scale mirrors the figures. It has to be set at each start, because
        // RunBase turns them the other way during the clip.
        SetScale(swords[i], -0.4f, 0.4f);
    }
    Place(ripprider, rippriderInitpos * scale, 0, 0);
    // The strike plays on track 1 over the run, so a restart in mid-strike must clear it or it
    // would carry over into the new ride.
    if (ripprider) ripprider->state().clearTrack(1);
    Play(ripprider, "Run", true);
    Show(ripprider, true);
    SetScale(ripprider, -0.25f, 0.25f);
    swordvec = {-speed * scale, 0};
    rippridervec = {1.2f * speed * scale, 0};
    attackTimes = 0;
    state = [this] { Run(); };
}

void RippriderAttack::update() {
    Step(ripprider, rippridervec);
    for (Figure* s : swords) Step(s, swordvec);
    DemoAnimation::update();
}

void RippriderAttack::Run() {
    // The trigger is 3 * scale, wider than the plain `scale` of the other bouts, because the rider
    // does not stop: the strike plays while it rides through.
    if (swords.empty() || std::fabs(X(ripprider) - X(swords.front())) >= 3 * scale) return;
    Trace("strike");
    Play(ripprider, "Attack-Guy", false, 1);
    // The strike lies over the ride and leaves it again once played.
    ripprider->state().addEmptyAnimation(1, 0.1f, 0);
    state = nullptr;
}

void RippriderAttack::RunBase() {
    // Waits until the rider is well past the first sword, so the turn happens with room for a
    // second run-up.
    if (X(ripprider) <= X(swords.front()) + 3) return;
    Trace("turn");
    SetScale(ripprider, 0.25f, 0.25f);
    for (Figure* s : swords) SetScale(s, 0.4f, 0.4f);
    // Reversing both vectors sends the sides at each other again: a rider at 1.2 and swords at -1
    // become -1.2 and 1, closing as fast as before. Run is then reused, as it measures the gap
    // without regard to side.
    rippridervec = {-rippridervec.x, -rippridervec.y};
    swordvec = {-swordvec.x, -swordvec.y};
    state = [this] { Run(); };
}

void RippriderAttack::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<RippriderAttack>("RippriderAttack")
        .base<DemoAnimation>()
        .field("ripprider", &RippriderAttack::ripprider)
        .field("swords", &RippriderAttack::swordPaths)
        .field("rippriderInitpos", &RippriderAttack::rippriderInitpos)
        .field("swordInitpos", &RippriderAttack::swordInitpos)
        .field("speed", &RippriderAttack::speed);
}

// Nothing else in this code calls these registrations, so a new clip class needs its own line here
// before scene data can name it.
void RegisterChargeClips() {
    RaruzezeSpear::registerComponent();
    BrammCharge::registerComponent();
    CrawlerClip::registerComponent();
    BoomerBoom::registerComponent();
    RippriderAttack::registerComponent();
}

}  // namespace ardenfall
