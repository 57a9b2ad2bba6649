/*
 * Plays short scripted scenes in which a thrower's missile flies at a target or is parried back at
 * the thrower. An animation's hit event launches the missile. From then on update() moves it frame
 * by frame, and the step held in state compares local x positions to decide when it has arrived.
 * Each step starts its animations and sounds, then stores the next step in state, or clears it
 * when the next hit event is to set it. A missile flies while it is both shown and marked in
 * isDown, so clearing that flag freezes it in place. changeTime carries the moment of the last
 * impact or death from one step to the next.
 */
#include "frontend/showcase/missile_clips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "frontend/showcase/base_animation.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

namespace {
using G = SoundManager::MIXER_GROUP;
using clip::Figure;

constexpr float kPi = 3.14159265358979f;
constexpr engine::Vec3 kStill{0, 0, 0};

// Stays silent when the figure yields no object, so callers need no check of their own.
void Say(DemoAnimation& c, const char* sound, Figure* at, float volume, bool spatial, int priority, G group) {
    if (engine::Object* o = clip::ObjectOf(at)) c.PlayClipSound(sound, *o, volume, spatial, priority, group);
}

float Dt() { return engine::World::current().time().deltaTime(); }

bool Shown(const engine::Object* o) { return o && o->activeSelf(); }

// Turns the missile about z to `degrees`, keeping its other two angles.
void TurnTo(engine::Object* missile, float degrees) {
    const engine::Vec3 e = missile->transform().localEulerAngles();
    missile->transform().setLocalEulerAngles({e.x, e.y, degrees});
}

// Moves first, then points the missile along its velocity: {1, 1} turns it to 45 degrees, {1, -1}
// to -45, and a zero velocity to 0.
void FlyAlong(engine::Object* missile, engine::Vec3 velocity) {
    clip::Move(missile, velocity);
    TurnTo(missile, std::atan2(velocity.y, velocity.x) * 180.0f / kPi);
}

// A unit vector along `aim` degrees above the horizontal, times `speed`.
engine::Vec3 Along(float aim, float speed) {
    // At aim 30 and speed 20 this gives about {17.3, 10, 0}. The length is already 1 apart from
    // rounding, so the division only trims that error.
    const float x = std::cos(aim * kPi / 180.0f), y = std::sin(aim * kPi / 180.0f);
    const float length = std::sqrt(x * x + y * y);
    if (length <= 0.00001f) return kStill;
    return {x / length * speed, y / length * speed, 0};
}

// Puts the missile at a world point with depth 0 and shows it.
void Launch(engine::Object* missile, float x, float y) {
    if (!missile) return;
    missile->setActive(true);
    missile->transform().setPosition({x, y, 0});
    // The world position was set with z 0, which under a shifted parent can leave a local z other
    // than 0. Clearing the local z afterwards puts the missile at its parent's depth.
    const engine::Vec3 p = missile->transform().localPosition();
    missile->transform().setLocalPosition({p.x, p.y, 0});
}

// A null figure or object counts as standing at 0, so a launch still gets a usable coordinate.
float WorldX(Figure* f) { return f ? f->gameObject().transform().position().x : 0; }
float WorldY(Figure* f) { return f ? f->gameObject().transform().position().y : 0; }
float WorldY(const engine::Object* o) { return o ? o->transform().position().y : 0; }
}  // namespace

// ------------------------------------------------------------------- archer

void ArcherShot::FirstStart() {
    // Only the draw's hit: the figures' own sound events stay silent here.
    clip::Subscribe(archer, lifeToken(), [this](platform::TrackEntry&, const platform::AnimationEvent& e) {
        // Other animation events are ignored. The flag is set together with the launch because
        // Fly() wants both a visible arrow and isDown.
        if (!clip::IsHit(e)) return;
        isDown = true;
        SpawnArrow();
    });
}

void ArcherShot::Draw(int track) {
    clip::Plays(archer, "Rodurivu-Draw", track);
    Say(*this, "DrawBow", archer, 1, true, 200, G::DUCK2);
}

void ArcherShot::Begin() {
    // attackTimes counts shots here: SpawnArrow() raises it to 1 for the wounding shot and 2 for
    // the killing one. It has to start from 0 on each run or the first arrow would be treated as
    // the second.
    attackTimes = 0;
    clip::Show(arrow, false);
    clip::Place(archer, {-3 * scale, 0, 0});
    clip::Place(sword, {3 * scale, 0, 0});
    clip::Show(archer, true);
    clip::Show(sword, true);
    clip::Loops(sword, "Zazevovaro-Stand1");
    Draw();
}

void ArcherShot::Fly() {
    // After the first hit the arrow stays visible with isDown cleared, so it hangs where it struck
    // until WaitArcher() hides it.
    if (!Shown(arrow) || !isDown) return;
    FlyAlong(arrow, arrowR);
    // Gravity is applied after the move, so each frame travels with the velocity left by the frame
    // before.
    arrowR.y -= Gravity() * Dt();
}

void ArcherShot::update() {
    // The flight comes before RunStep() so that WaitColider() tests this frame's position, not the
    // last one.
    Fly();
    if (archer && archer->gameObject().activeSelf()) {
        aim = AimNow();
        // The pose gets 4 less than the angle used for the launch: with aim 10 the arrow leaves at
        // 10 degrees while the archer is given 6.
        clip::Aim(archer, aim - 4);
    }
    RunStep();
}

void ArcherShot::SpawnArrow() {
    // The horizontal start comes from the archer and the height from arrowPosition. The launch
    // direction uses the aim stored by the latest update().
    Launch(arrow, WorldX(archer) + 0.1f * scale, WorldY(arrowPosition));
    arrowR = Along(aim, 20 * scale);
    ++attackTimes;
    state = [this] { WaitColider(); };
}

void ArcherShot::WaitColider() {
    // The margin lets the second arrow go deeper before it counts. With scale 1 and the target at
    // x 3, the first shot lands once the arrow is past 3, the second once it is past 3.4. Height
    // plays no part, and both positions are local, so the two objects need a common parent frame.
    const float margin = attackTimes == 2 ? 0.4f * scale : 0.0f;
    if (clip::Local(sword).x >= clip::Local(arrow).x - margin) return;
    // Past the zazevovaro: the arrow stops where it is.
    isDown = false;
    Say(*this, "Death", sword, 1.5f, false, 100, G::DUCK1);
    arrowR = kStill;
    changeTime = Now();
    if (attackTimes == 1) {
        Say(*this, "ImpactLeather", sword, 1.5f, false, 100, G::DUCK1);
        clip::Plays(sword, "Hit-Mid-Back-Small-1", 1);
        state = [this] { WaitArcher(); };
        return;
    }
    clip::Plays(sword, "Death-Headshot");
    clip::Show(arrow, false);
    state = [this] { WatiSwordDead(); };
}

void ArcherShot::WaitArcher() {
    if (Now() - changeTime <= 3) return;
    clip::Show(arrow, false);
    Draw();
    // No step runs between the new draw and its hit event; SpawnArrow() then installs
    // WaitColider() again.
    state = nullptr;
}

void ArcherShot::WatiSwordDead() {
    // deathAnimation_ must name the animation that WaitColider() started, otherwise this wait does
    // not end.
    if (!clip::Is(sword, deathAnimation_) || clip::Played(sword) <= 0.8f) return;
    changeTime = Now();
    clip::Show(sword, false);
    state = [this] { WaitInit(); };
}

void ArcherShot::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ArcherShot>("ArcherShot")
        .base<DemoAnimation>()
        .field("archer", &ArcherShot::archer)
        .field("sword", &ArcherShot::sword)
        .field("arrow", &ArcherShot::arrow)
        .field("arrowPosition", &ArcherShot::arrowPosition)
        .field("aim", &ArcherShot::aim)
        .field("isDown", &ArcherShot::isDown);
}

// ------------------------------------------------------------------- noktaris

void NoktarisShot::FirstStart() {
    // The inherited code works on archer, while the registered field is noktaris. The copy must
    // come before the base call, which subscribes to archer's events.
    archer = noktaris;
    ArcherShot::FirstStart();
}

void NoktarisShot::Begin() {
    archer = noktaris;
    attackTimes = 0;
    clip::Show(arrow, false);
    // The shadow shares the flyer's x but stays at height 0. With scale 1, initpos 3 and
    // noktarisHigh 2, the flyer is at {-3, 2}, its shadow at {-3, 0} and the target at {3, 0}.
    clip::Place(noktaris, {-scale * initpos, scale * noktarisHigh, 0});
    clip::Place(shadow, {-initpos * scale, 0, 0});
    clip::Place(sword, {initpos * scale, 0, 0});
    clip::Show(noktaris, true);
    clip::Show(sword, true);
    clip::Loops(sword, "Zazevovaro-Stand1");
    clip::Loops(noktaris, "Noktaris-Flap", 0);
    clip::Loops(noktaris, "Noktaris-Run", 1);
    // Tracks 0 and 1 hold the flap and run loops, so the draw takes track 2 and leaves them
    // playing.
    Draw(2);
}

void NoktarisShot::WaitArcher() {
    if (Now() - changeTime <= 3) return;
    clip::Show(arrow, false);
    // The redraw uses track 2 as in Begin(), for the same reason: the two loops must go on
    // underneath.
    Draw(2);
    state = nullptr;
}

void NoktarisShot::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<NoktarisShot>("NoktarisShot")
        .base<DemoAnimation>()
        .field("noktaris", &NoktarisShot::noktaris)
        .field("sword", &NoktarisShot::sword)
        .field("arrowPosition", &NoktarisShot::arrowPosition)
        .field("shadow", &NoktarisShot::shadow)
        .field("arrow", &NoktarisShot::arrow)
        .field("aim", &NoktarisShot::aim)
        .field("isDown", &NoktarisShot::isDown)
        .field("firstAim", &NoktarisShot::firstAim)
        .field("secendAim", &NoktarisShot::secendAim)
        .field("initpos", &NoktarisShot::initpos)
        .field("noktarisHigh", &NoktarisShot::noktarisHigh);
}

// ------------------------------------------------------------------- ashen giant

void AshenGiantShot::Begin() {
    // WatiSwordDead() waits for this name, and WaitColider() below kills with the same animation.
    // The two have to be changed together.
    deathAnimation_ = "Death2";
    clip::Show(effect, false);
    attackTimes = 0;
    clip::Show(arrow, false);
    clip::Place(archer, {-5 * scale, 0, 0});
    clip::Place(sword, {5 * scale, 0, 0});
    clip::Show(archer, true);
    clip::Show(sword, true);
    clip::Loops(sword, "Zazevovaro-Stand1");
    clip::Plays(archer, "Ashen-Giant-Throw1");
}

void AshenGiantShot::SpawnArrow() {
    const engine::Vec3 at = arrowPosition ? arrowPosition->transform().position() : engine::Vec3{};
    Launch(arrow, at.x, at.y);
    // The throw starts level, with no use of aim: all of its speed is horizontal.
    arrowR = {15 * scale, 0, 0};
    ++attackTimes;
    state = [this] { WaitColider(); };
}

void AshenGiantShot::WaitColider() {
    // Here the margin is added, so the hit counts shortly before the missile reaches the target's
    // x. With scale 1 and the target at 5, the first throw lands past 4.5 and the second past 4.6.
    const float margin = attackTimes == 2 ? 0.4f * scale : 0.5f;
    if (clip::Local(sword).x >= clip::Local(arrow).x + margin) return;
    isDown = false;
    Say(*this, "Death", sword, 1.5f, false, 100, G::DUCK1);
    if (attackTimes == 1) {
        Say(*this, "rock_slinger_stone_impact", sword, 1.5f, false, 100, G::DUCK1);
        clip::Plays(sword, "Hit-Head-Butt");
        state = [this] { WaitArcher(); };
    } else {
        clip::Plays(sword, "Death2");
        state = [this] { WatiSwordDead(); };
    }
    arrowR = kStill;
    changeTime = Now();
    // The effect takes over the missile's position at the moment of impact, when the missile
    // itself disappears.
    if (effect && arrow) effect->transform().setPosition(arrow->transform().position());
    clip::Show(arrow, false);
    // Switching it off and on again activates it afresh even if it was still showing from an
    // earlier impact.
    clip::Show(effect, false);
    clip::Show(effect, true);
}

void AshenGiantShot::WaitArcher() {
    if (Now() - changeTime <= 3) return;
    clip::Show(arrow, false);
    clip::Plays(archer, "Ashen-Giant-Throw1");
    state = nullptr;
    clip::Show(effect, false);
}

void AshenGiantShot::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<AshenGiantShot>("AshenGiantShot")
        .base<ArcherShot>()
        .field("effect", &AshenGiantShot::effect);
}

// ------------------------------------------------------------------- vesparo

void VesparoParry::FirstStart() {
    clip::Subscribe(archer, lifeToken(), [this](platform::TrackEntry&, const platform::AnimationEvent& e) {
        if (!clip::IsHit(e)) return;
        isDown = true;
        SpawnArrow();
    });
    if (shadow) AddEvent(*shadow);
}

void VesparoParry::Begin() {
    arrowParry = false;
    waitInit = false;
    // The count starts at 1 and is raised in update() after a restart, not by SpawnArrow() as in
    // the archer's clip.
    attackTimes = 1;
    clip::Show(arrow, false);
    clip::Place(archer, {-initpos * scale, 0, 0});
    clip::Place(shadow, {initpos, 0, 0});
    clip::Show(archer, true);
    clip::Show(shadow, true);
    clip::Loops(shadow, "Vesparo-Stand1");
    clip::Plays(archer, "Rodurivu-Draw");
    Say(*this, "DrawBow", archer, 1, true, 200, G::DUCK2);
}

void VesparoParry::update() {
    // While the closing wait lasts, flight, aiming and steps are all skipped. After it the clip
    // either reports its end or starts over.
    if (waitInit) {
        if (Now() - waitInitTime < kWait) return;
        Trace("closed");
        if (!InRepeat() && attackTimes > 1) {
            // Once told, the player decides; the wait is over either way.
            waitInit = false;
            if (baseAnimation) baseAnimation->EndPlay();
        } else {
            Restart();
            // Begin() sets the count to 1, so the increment has to follow the restart. The
            // repeated run then counts as 2, which satisfies the attackTimes > 1 test above.
            ++attackTimes;
        }
        return;
    }
    if (Shown(arrow) && isDown) {
        if (arrowParry) {
            clip::Move(arrow, arrowR);
            TurnTo(arrow, angle);
            // Per frame, not per second: the spin follows the frame rate.
            angle += 2;
            // Two degrees a frame make a full turn in 180 frames, three seconds at 60 frames a
            // second; the wrap keeps the angle below 360.
            if (angle >= 360) angle -= 360;
            // A parried arrow has landed once it drops below the parrying figure's own height.
            // That ends the flight and starts the closing wait.
            if (clip::Local(arrow).y < clip::Local(shadow).y) {
                isDown = false;
                waitInit = true;
                waitInitTime = Now();
            }
        } else {
            FlyAlong(arrow, arrowR);
        }
        arrowR.y -= 20 * scale * Dt();
    }
    // Copied each frame, so a value written to aim directly does not last; shouldaim is the one to
    // set.
    aim = shouldaim;
    clip::Aim(archer, aim - 4);
    RunStep();
}

void VesparoParry::SpawnArrow() {
    Launch(arrow, WorldX(archer) + 0.1f * scale, WorldY(arrowPosition));
    arrowR = Along(aim, 20 * scale);
    state = [this] { WaitParry(); };
}

void VesparoParry::WaitParry() {
    // The parry animation starts early so that it is under way when the arrow arrives. With scale
    // 1 and the figure at x 3, it begins past -2 and WaitColider() deflects past 2; at 20 units a
    // second those 4 units take about 0.2 seconds.
    if (clip::Local(arrow).x <= clip::Local(shadow).x - 5 * scale) return;
    clip::Plays(shadow, "Vesparo-Parry");
    state = [this] { WaitColider(); };
}

void VesparoParry::WaitColider() {
    if (clip::Local(arrow).x <= clip::Local(shadow).x - scale) return;
    Say(*this, "ImpactLeather", archer, 1, true, 200, G::DUCK2);
    arrowParry = true;
    // The arrow goes back slowly and its vertical speed is mirrored: falling at 4, it leaves
    // rising at 4. Gravity in update() then brings it down, so no further step is needed.
    arrowR = {-3 * scale, -arrowR.y, 0};
    state = nullptr;
}

void VesparoParry::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<VesparoParry>("VesparoParry")
        .base<DemoAnimation>()
        .field("archer", &VesparoParry::archer)
        .field("shadow", &VesparoParry::shadow)
        .field("arrowPosition", &VesparoParry::arrowPosition)
        .field("arrow", &VesparoParry::arrow)
        .field("aim", &VesparoParry::aim)
        .field("isDown", &VesparoParry::isDown)
        .field("shouldaim", &VesparoParry::shouldaim)
        .field("initpos", &VesparoParry::initpos);
}

// ------------------------------------------------------------------- zozodo volley

void ZozodoShot::FindActors() {
    // Each list is filled only while empty, so repeated calls do not add the actors twice. Later
    // code pairs archers and arrows by index.
    if (archers.empty())
        for (const std::string& path : archerPaths)
            if (engine::Object* o = gameObject().findChild(path)) archers.push_back(o->getComponent<platform::SkeletonRenderer>());
    if (arrows.empty())
        for (const std::string& path : arrowPaths) arrows.push_back(gameObject().findChild(path));
}

// Bounds each loop over the paired lists: three archers with two arrows give 2, and kMaxArchers
// caps the result.
std::size_t ZozodoShot::Count() const { return std::min({archers.size(), arrows.size(), kMaxArchers}); }

std::vector<Figure*> ZozodoShot::Figures() {
    // The lookup has to come first, because Count() is 0 until both lists are filled.
    FindActors();
    std::vector<Figure*> figures(archers.begin(), archers.begin() + static_cast<std::ptrdiff_t>(Count()));
    figures.push_back(sword);
    return figures;
}

void ZozodoShot::FirstStart() {
    for (std::size_t i = 0; i < Count(); ++i)
        clip::Subscribe(archers[i], lifeToken(), [this, i](platform::TrackEntry&, const platform::AnimationEvent& e) {
            if (!clip::IsHit(e)) return;
            SpawnArrow(i);
            isDown[i] = true;
        });
}

void ZozodoShot::Begin() {
    // This clip counts arrows that have landed, not shots fired.
    attackTimes = 0;
    for (std::size_t i = 0; i < Count(); ++i) {
        clip::Show(arrows[i], false);
        isDown[i] = false;
        clip::Show(archers[i], true);
        clip::Plays(archers[i], "Rodurivu-Draw");
    }
    clip::Place(sword, {3 * scale, 0, 0});
    clip::Show(sword, true);
    clip::Loops(sword, "Zazevovaro-Stand1");
    // One draw sound serves the whole volley, and the check keeps archers[0] from being read in an
    // empty list.
    if (Count() > 0) Say(*this, "DrawBow", archers[0], 1, true, 200, G::DUCK2);
}

void ZozodoShot::update() {
    const engine::Vec3 target = clip::Local(sword) + engine::Vec3{0, 1, 0};
    for (std::size_t i = 0; i < Count(); ++i) {
        engine::Object* a = arrows[i];
        if (!Shown(a) || !isDown[i]) continue;
        engine::Vec3& v = arrowRs[i];
        FlyAlong(a, v);
        if (v.y > 0) {
            v.y -= 20 * scale * Dt();
            continue;
        }
        // Falling, it homes: the horizontal speed stays and the path points one unit above
        // the zazevovaro's feet. Level with it (no horizontal gap) it keeps its course.
        engine::Vec3 d = target - clip::Local(a);
        const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        d = length > 0.00001f ? engine::Vec3{d.x / length, d.y / length, d.z / length} : kStill;
        // Sets the slope towards the target. An arrow at {1, 3} with the target at {3, 1} has d of
        // about {0.71, -0.71}, so a horizontal speed of 19 gives a vertical speed of -19.
        if (std::abs(d.x) > 0.00001f) v.y = d.y * v.x / d.x;
    }
    for (std::size_t i = 0; i < Count(); ++i) {
        if (!archers[i] || !archers[i]->gameObject().activeSelf()) continue;
        // The angle is 6 until the first arrow lands and 10 from then on, so archers that shoot
        // later aim higher.
        aim = attackTimes != 0 ? 10.0f : 6.0f;
        clip::Aim(archers[i], aim - 4);
    }
    RunStep();
}

void ZozodoShot::SpawnArrow(std::size_t i) {
    Launch(arrows[i], WorldX(archers[i]) + 0.1f * scale, WorldY(archers[i]) + 0.5f * scale);
    arrowRs[i] = Along(aim, 20 * scale);
    // Each launch installs the same step, which checks the whole volley, so arrows may leave at
    // different times.
    state = [this] { WaitColider(); };
}

void ZozodoShot::WaitColider() {
    const std::size_t count = Count();
    for (std::size_t i = 0; i < count; ++i) {
        // Skips arrows not yet fired or already landed, so each arrow is counted once per flight.
        // Several may land in the same frame.
        if (!isDown[i] || clip::Local(arrows[i]).x <= clip::Local(sword).x) continue;
        ++attackTimes;
        isDown[i] = false;
        clip::Show(arrows[i], false);
        Say(*this, "Death", sword, 1.5f, false, 100, G::DUCK1);
        arrowRs[i] = kStill;
        changeTime = Now();
        // The arrow that completes the count kills. With three arrows, the first two play the hit
        // reaction and the third the death.
        if (attackTimes == static_cast<std::int32_t>(count)) {
            clip::Plays(sword, "Death-Headshot");
            state = [this] { WatiSwordDead(); };
        } else {
            Say(*this, "ImpactLeather", sword, 1.5f, false, 100, G::DUCK1);
            clip::Plays(sword, "Hit-Mid-Back-Small-1", 1);
        }
    }
}

void ZozodoShot::WatiSwordDead() {
    if (!clip::Is(sword, "Death-Headshot") || clip::Played(sword) <= 0.8f) return;
    changeTime = Now();
    clip::Show(sword, false);
    state = [this] { WaitInit(); };
}

void ZozodoShot::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ZozodoShot>("ZozodoShot")
        .base<DemoAnimation>()
        .field("archers", &ZozodoShot::archerPaths)
        .field("sword", &ZozodoShot::sword)
        .field("arrows", &ZozodoShot::arrowPaths)
        .field("arrowPosition", &ZozodoShot::arrowPosition)
        .field("aim", &ZozodoShot::aim);
}

void RegisterMissileClips() {
    // ArcherShot is registered before AshenGiantShot, which names it as its registered base.
    ArcherShot::registerComponent();
    NoktarisShot::registerComponent();
    AshenGiantShot::registerComponent();
    VesparoParry::registerComponent();
    ZozodoShot::registerComponent();
}

}  // namespace ardenfall
