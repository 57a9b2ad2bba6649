/*
 * Scripts six showcase fights in which a commander or caster decides the end. In each clip Begin
 * poses the actors and starts the opening animations, and the script then advances by some mix of
 * three means: a polled step held in `state`, delayed calls through InvokeStep, and hit events
 * hooked up in Subscribe. Steps hand over by replacing `state` or scheduling the next call, and
 * the last one closes the clip. The group clips find their figures from scene paths in Figures, so
 * that has to run before code that loops over those lists.
 */
#include "frontend/showcase/command_clips.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/effects/lightning.h"

namespace ardenfall {

namespace {
using Group = SoundManager::MIXER_GROUP;
const std::vector<std::string> kHitsAndCast = {"Hit", "hit", "Cast"};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// `all` is taken by value, so the extra figures join only the returned list and never the clip's
// own member list.
std::vector<Figure*> With(std::vector<Figure*> all, std::initializer_list<Figure*> more) {
    all.insert(all.end(), more);
    return all;
}
}  // namespace

// ------------------------------------------------------------------- koruves

std::vector<Figure*> KoruvesCommand::Figures() {
    // The paths are resolved on the first call and the result is kept. A lookup that found nothing
    // leaves the list empty and is tried again on the next call.
    if (zazevovaros.empty()) zazevovaros = FindFigures(zazevovaroPaths);
    return With(zazevovaros, {koruves, raruzeze, archer});
}

// The koruves's hit alone decides the fight; hits of the band only make the archer flinch.
// attackTimes serves as a flag here: 0 while the fight runs, 1 once the archer has fallen.
void KoruvesCommand::Subscribe() {
    OnHit(koruves, kHitsAndCast, [this] {
        Trace("archer falls");
        Play(archer, "Death2", false);
        Play(koruves, "Cheering", true);
        for (Figure* z : zazevovaros) Play(z, "Cheering", true);
        // Ends the band's attack starts and the raruzeze's walk in update, which both run only at
        // 0. Otherwise update would overwrite the cheering of a zazevovaro close to the archer.
        attackTimes = 1;
        Play(raruzeze, "Raruzeze-Stand1", true);
        CloseAfter(4);
    });
    for (Figure* z : zazevovaros)
        OnHit(z, kHitsAndCast, [this] {
            // Without this test a hit arriving after the koruves's would replace the archer's
            // death with a flinch.
            if (attackTimes == 0) Play(archer, "Hit-Head-Front-Small-1", false);
        });
    for (Figure* f : {raruzeze, archer})
        if (f) AddEvent(*f);
}

void KoruvesCommand::Begin() {
    Trace("Init");
    // Brings back the actors that WaitInit hid at the end of the previous showing.
    for (Figure* f : Figures()) Show(f, true);
    attackTimes = 0;
    for (std::size_t i = 0; i < zazevovaros.size(); ++i) {
        const float n = static_cast<float>(i);
        // Each further zazevovaro stands a little further left and one unit lower: the first at
        // (-4.14, 0.84), the third at (-4.64, -1.16).
        Place(zazevovaros[i], -0.25f * n - 4.14f, 0.84f - n, 0);
    }
    Place(koruves, -3, 0, 0);
    Place(raruzeze, 0.5f, 0.04f, 0);
    Place(archer, 3.75f, 0.1f, 0);
    Play(archer, "Rodurivu-Hold", true);
    Play(raruzeze, "Raruzeze-Block-Walk", true);
    state = [this] { KoruvesLeader(); };
}

// Movement follows the animation: a figure advances on the archer only while its current animation
// has "Run" in its name, so switching it to an attack or to cheering also stops it.
void KoruvesCommand::update() {
    DemoAnimation::update();
    // The name test keeps an attack that is already looping from being restarted every frame,
    // which would hold it at its beginning.
    if (attackTimes == 0)
        for (Figure* z : zazevovaros)
            if (WorldDistance(z, archer) < 0.5f && !Contains(CurrentName(z), "Attack")) Play(z, "Zazevovaro-Attack1", true);
    for (Figure* z : zazevovaros)
        if (z && archer && Contains(CurrentName(z), "Run")) MoveToTarget(z->gameObject(), archer->gameObject(), 2, true);
    if (koruves && archer && Contains(CurrentName(koruves), "Run"))
        MoveToTarget(koruves->gameObject(), archer->gameObject(), 2, true);
    if (attackTimes == 0 && raruzeze && koruves) {
        MoveToTarget(raruzeze->gameObject(), koruves->gameObject(), 0.75f, true);
        engine::Vec3 s = raruzeze->transform().localScale();
        // The sign is set on the absolute value, so repeating this each frame cannot flip the
        // figure back and forth. With the koruves at -3 and the raruzeze at 0.5, a scale of 1.2
        // becomes -1.2 and stays there.
        s.x = X(koruves) < X(raruzeze) ? -std::fabs(s.x) : std::fabs(s.x);
        raruzeze->transform().setLocalScale(s);
    }
}

// Polled through `state`: the first call starts the rally and sends the band running, and later
// calls wait for the rally to be nearly over before the koruves follows.
void KoruvesCommand::KoruvesLeader() {
    if (!koruves || !koruves->hasSkeleton()) return;
    if (!Is(koruves, "Zazevovaro-Leader")) {
        Trace("rally");
        Play(koruves, "Zazevovaro-Leader", false);
        for (Figure* z : zazevovaros) Play(z, "Zazevovaro-Run", true);
        return;
    }
    const platform::TrackEntry* e = Current(koruves);
    // The run takes over at 90% of the rally, so a 2 s animation is left at 1.8 s.
    if (e->animationTime() < e->duration() * 0.9f) return;
    Play(koruves, "Zazevovaro-Run", true);
    state = [this] { KoruvesRun(); };
}

void KoruvesCommand::KoruvesRun() {
    if (WorldDistance(koruves, archer) >= 0.5f) return;
    Play(koruves, "Zazevovaro-Attack1", true);
    // No polled step is left; the hit event of the looping attack carries the script on through
    // the handler from Subscribe.
    state = nullptr;
}

void KoruvesCommand::WaitInit() {
    for (Figure* f : Figures()) Show(f, false);
    FightClip::WaitInit();
}

void KoruvesCommand::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<KoruvesCommand>("KoruvesCommand")
        .base<DemoAnimation>()
        .field("zazevovaros", &KoruvesCommand::zazevovaroPaths)
        .field("koruves", &KoruvesCommand::koruves)
        .field("raruzeze", &KoruvesCommand::raruzeze)
        .field("archer", &KoruvesCommand::archer)
        .field("dress", &FightClip::dress);
}

// ------------------------------------------------------------------- derarov

std::vector<Figure*> DerarovCommand::Figures() {
    if (raruzezes.empty()) raruzezes = FindFigures(raruzezePaths);
    if (zazevovaros.empty()) zazevovaros = FindFigures(zazevovaroPaths);
    // Figures resolves both groups here, and the loops in Subscribe, Begin and the later steps
    // rely on them being filled.
    std::vector<Figure*> all = With(raruzezes, {derarov, koruves, archer});
    all.insert(all.end(), zazevovaros.begin(), zazevovaros.end());
    return all;
}

void DerarovCommand::Subscribe() {
    // Any raruzeze's hit counts as one strike of the wall, whoever dealt it; Strike picks the
    // victim by order, not by distance.
    for (Figure* r : raruzezes) OnHit(r, {"Hit", "hit"}, [this] { Strike(); });
    for (Figure* z : zazevovaros) AddEvent(*z);
    for (Figure* f : {derarov, koruves})
        if (f) AddEvent(*f);
}

void DerarovCommand::Begin() {
    Trace("Init");
    // Not scaled; z follows y so that the rows further back are drawn behind.
    for (std::size_t i = 0; i < raruzezes.size(); ++i) {
        // Each further raruzeze stands 0.15 to the right and 0.35 lower: the first at x 1.75, y
        // 0.6, the third at x 2.05, y -0.1.
        const float n = static_cast<float>(i), y = 0.6f - 0.35f * n;
        Place(raruzezes[i], 0.15f * n + 1.75f, y, y);
    }
    for (std::size_t i = 0; i < zazevovaros.size(); ++i) {
        const float n = static_cast<float>(i), y = 0.55f - 0.35f * n;
        Place(zazevovaros[i], -0.25f * n - 4.15f, y, y);
        Show(zazevovaros[i], true);
    }
    Place(koruves, -2.4f, 0, 0);
    Place(derarov, 0.22f, 0, 0);
    state = [this] { DerarovStandIn(); };
    attackTimes = 0;
    Play(archer, "Rodurivu-Hold", true, 1);
}

// Runs once, since it replaces `state` at its end. The crouch queued behind the derarov's command
// is also the signal on which WaitRaruzezeAndZazevovaro lets the wall advance.
void DerarovCommand::DerarovStandIn() {
    Trace("command");
    Play(derarov, "Control-Unit1", false);
    Queue(derarov, "Raruzeze-Block-Crouch", true, 0);
    Play(koruves, "Zazevovaro-Leader", false);
    Queue(koruves, "Zazevovaro-Stand1", true, 0);
    for (Figure* z : zazevovaros) Play(z, "Zazevovaro-Run", true);
    state = [this] { WaitRaruzezeAndZazevovaro(); };
}

// Polled until both lines stand. Every figure still short of its own stop line is moved and
// counted, and the strike begins on the first pass in which nobody moved.
void DerarovCommand::WaitRaruzezeAndZazevovaro() {
    int movers = 0;
    // Until the derarov crouches, the raruzezes stay where they are and add nothing to movers.
    if (Is(derarov, "Raruzeze-Block-Crouch"))
        for (std::size_t j = 0; j < raruzezes.size(); ++j) {
            Figure* r = raruzezes[j];
            // The stop line lies left of the derarov and shifts with the index, which slants the
            // wall: the first raruzeze passes 0.5 to the left of it, the third 0.8.
            if (X(r) - X(derarov) >= -0.15f * static_cast<float>(j) - 0.5f) {
                // Starts the run once; restarting it every frame would keep the legs at the first
                // pose.
                if (!Is(r, "Raruzeze-Run")) Play(r, "Raruzeze-Run", true);
                MoveSkel(r->gameObject(), {-1, 0, 0}, true);
                ++movers;
            } else {
                Play(r, "Raruzeze-Block-Crouch", true);
            }
        }
    for (std::size_t k = 0; k < zazevovaros.size(); ++k) {
        Figure* z = zazevovaros[k];
        // The charge stops 0.15 short of the raruzeze with the same index: at 0.65 left of the
        // derarov for the first zazevovaro, 0.95 for the third.
        if (X(z) - X(derarov) <= -0.15f * static_cast<float>(k) - 0.65f) {
            MoveSkel(z->gameObject(), {1, 0, 0}, true);
            ++movers;
        }
    }
    if (movers == 0) state = [this] { WaitAttack(); };
}

// Runs once to set off the attacks. After that the script is driven by their hit events, which
// arrive in Strike.
void DerarovCommand::WaitAttack() {
    Trace("wall strikes");
    for (Figure* r : raruzezes) Play(r, "Raruzeze-Block-Attack1", false);
    state = nullptr;
}

// attackTimes is both the number of the fallen and the index of the next one, so the zazevovaros
// fall in list order, one per strike.
void DerarovCommand::Strike() {
    if (attackTimes >= static_cast<int>(zazevovaros.size())) return;  // no zazevovaro left to fall
    Play(zazevovaros[static_cast<std::size_t>(attackTimes)], "Death2", false);
    ++attackTimes;
    // With three zazevovaros the clip closes on the third strike, with six on the fourth. Testing
    // for equality closes it just once, although a fifth strike would still fell the next one.
    if (attackTimes == std::min(kKills, static_cast<int>(zazevovaros.size()))) Close();
}

void DerarovCommand::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<DerarovCommand>("DerarovCommand")
        .base<DemoAnimation>()
        .field("derarov", &DerarovCommand::derarov)
        .field("raruzezes", &DerarovCommand::raruzezePaths)
        .field("zazevovaros", &DerarovCommand::zazevovaroPaths)
        .field("koruves", &DerarovCommand::koruves)
        .field("archer", &DerarovCommand::archer)
        .field("dress", &FightClip::dress);
}

// ------------------------------------------------------------------- velshara

void Velshara::Subscribe() {
    for (Figure* f : Figures())
        if (f) AddEvent(*f);
}

void Velshara::Begin() {
    Trace("Init");
    Play(velshara, "stone_attack", false);
    Play(zazevovaros, "Zazevovaro-Stand1", true);
    // The death is timed from the start of the attack, not tied to an event, so a change in the
    // length of stone_attack means adjusting the 0.6 s too.
    InvokeStep("WaitDead", 0.6f, [this] { WaitDead(); });
}

void Velshara::WaitDead() {
    Trace("dead");
    Play(zazevovaros, "Death1", false);
    CloseAfter(4);
}

void Velshara::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<Velshara>("Velshara")
        .base<DemoAnimation>()
        .field("zazevovaros", &Velshara::zazevovaros)
        .field("velshara", &Velshara::velshara);
}

// ------------------------------------------------------------------- air elemental

void ElementAirAttack::Subscribe() {
    for (Figure* f : Figures())
        if (f) AddEvent(*f);
    // Only here: between showings the scorch and the spark stay where they struck.
    Show(LightingGround, false);
    Show(LightingSpark, false);
    Show(LigthingSpellStrike, false);
}

// Both delays count from here, so the lightning comes at 1.8 s and the death 0.35 s after it. They
// are scheduled separately; moving one does not move the other.
void ElementAirAttack::Begin() {
    Trace("Init");
    Play(elementAir, "attack", false);
    Play(zazevovaros, "Zazevovaro-Stand1", true);
    InvokeStep("WaitEffect", 1.8f, [this] { WaitEffect(); });
    InvokeStep("WaitDead", 2.15f, [this] { WaitDead(); });
}

void ElementAirAttack::WaitEffect() {
    Trace("lightning");
    // The target's position in the clip's local space; the bolt and the marks on the ground are
    // all placed from it.
    const engine::Vec3 at = LocalOf(zazevovaros);
    if (LigthingSpellStrike) {
        LigthingSpellStrike->setActive(true);
        if (auto* bolt = LigthingSpellStrike->getComponentInChildren<Lightning>()) {
            bolt->ProbabilityAdditionalLightning = 0.5f;
            bolt->MaxTimeLifeSubLightning = 0.5f;
            const float r = engine::World::current().random().range(-5.0f, 5.0f);
            // The bolt draws in world space; its ends are given in the clip's.
            const engine::Transform& stage = transform();
            // The bolt drops from 15 above the target, up to 5 to either side, to 1 below it. Its
            // depth comes from the target's y, not its z. With the target at (2, 1) and r = -3 it
            // runs from (-1, 16, 1.05) to (2, 0, 1.05).
            bolt->Create(stage.transformPoint({at.x + r, at.y + 15, at.y + 0.05f}),
                         stage.transformPoint({at.x, at.y - 1, at.y + 0.05f}));
        }
    }
    for (engine::Object* o : {LightingGround, LightingSpark})
        if (o) {
            // Placed before being shown, so the marks do not appear at the spot of the previous
            // strike.
            o->transform().setLocalPosition(at);
            o->setActive(true);
        }
    Sound("quick-lightning", zazevovaros, 1, true, 50, Group::DUCK2);
}

void ElementAirAttack::WaitDead() {
    Trace("dead");
    Play(zazevovaros, "Death1", false);
    CloseAfter(4);
}

void ElementAirAttack::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ElementAirAttack>("ElementAirAttack")
        .base<DemoAnimation>()
        .field("zazevovaros", &ElementAirAttack::zazevovaros)
        .field("elementAir", &ElementAirAttack::elementAir)
        .field("LigthingSpellStrike", &ElementAirAttack::LigthingSpellStrike)
        .field("LightingGround", &ElementAirAttack::LightingGround)
        .field("LightingSpark", &ElementAirAttack::LightingSpark);
}

// ------------------------------------------------------------------- fire elemental

void ElementFireAttack::Subscribe() {
    for (Figure* f : Figures())
        if (f) AddEvent(*f);
    OnEvent(elemntFire, [this](platform::TrackEntry&, const platform::AnimationEvent& e) {
        // Only the exact name "Hit" launches the bolt, and only while the clip is active in the
        // scene, so a late event cannot start fire in a hidden clip.
        if (e.name == "Hit" && gameObject().activeInHierarchy()) WaitEffect();
    });
}

void ElementFireAttack::Begin() {
    Trace("Init");
    // An active fireEffect means a bolt in flight to update, so one left over from an earlier
    // showing has to be hidden before the cast starts.
    Show(fireEffect, false);
    Play(elemntFire, "attack", false);
    Queue(elemntFire, "stand", true, 2);
    Play(zazevovaros, "Zazevovaro-Stand1", true);
    state = nullptr;
}

void ElementFireAttack::WaitEffect() {
    Trace("fire");
    Sound("shootingfireSound", elemntFire, 6, true, 80, Group::DEFAULT);
    if (fireEffect && elemntFire) {
        // The bolt starts 0.5 to the right of the caster and keeps the height it already has.
        // Activating it is what makes update begin to move it.
        fireEffect->transform().setLocalPosition({X(elemntFire) + 0.5f, fireEffect->transform().localPosition().y, 0});
        fireEffect->setActive(true);
    }
}

void ElementFireAttack::update() {
    if (fireEffect && fireEffect->activeSelf()) {
        const float dt = engine::World::current().time().deltaTime();
        const engine::Vec3 p = fireEffect->transform().localPosition();
        fireEffect->transform().setLocalPosition(
            {p.x + effectSpeed.x * dt, p.y + effectSpeed.y * dt, p.z + effectSpeed.z * dt});
        // Only x is compared, within 0.3 on either side: a target at 3 is hit between 2.7 and 3.3.
        // A bolt's step per frame has to stay under 0.6, or it could jump over that band.
        if (std::fabs(fireEffect->transform().localPosition().x - X(zazevovaros)) < 0.3f) WaitDead();
    }
    DemoAnimation::update();
}

// Hiding the bolt also ends the flight test in update. If it stayed active in the band, each frame
// would restart the death and schedule the closing again.
void ElementFireAttack::WaitDead() {
    Trace("burnt");
    Show(fireEffect, false);
    Play(zazevovaros, "Death1", false);
    Sound("Death", zazevovaros, 1, false, 128, Group::DEFAULT);
    CloseAfter(4);
}

void ElementFireAttack::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ElementFireAttack>("ElementFireAttack")
        .base<DemoAnimation>()
        .field("zazevovaros", &ElementFireAttack::zazevovaros)
        .field("elemntFire", &ElementFireAttack::elemntFire)
        .field("fireEffect", &ElementFireAttack::fireEffect)
        .field("effectSpeed", &ElementFireAttack::effectSpeed);
}

// ------------------------------------------------------------------- fire storm

std::vector<Figure*> ElementFireStromShow::Figures() {
    if (zazevovaros.empty()) zazevovaros = FindFigures(zazevovaroPaths);
    return With(zazevovaros, {elemntFire});
}

void ElementFireStromShow::Subscribe() {
    for (Figure* f : Figures())
        if (f) AddEvent(*f);
}

// Picks one of two scripts by the parity in attackTimes. Both reach WaitDead 6 s after the start,
// by 3 + 1.5 + 1.5 s with the fire rain or 3 + 3 s with the blast, and share the ending from
// there.
void ElementFireStromShow::Begin() {
    Trace("Init");
    Show(Effect1, false);
    for (Figure* z : zazevovaros) {
        // Undoes the hiding done in WaitSetActiveFalse.
        Show(z, true);
        // EffectDamage puts its flinch on track 1; clearing the track keeps a remainder of it off
        // the new stand.
        z->state().clearTrack(1);
        Play(z, "Zazevovaro-Stand1", true);
    }
    Play(elemntFire, "firerain_spell", false);
    Queue(elemntFire, "stand", true, 5.5f);
    // The showings alternate, also across stops of the showcase.
    if (attackTimes % 2 == 0) InvokeStep("WaitEffect", 3, [this] { WaitEffect(); });
    else InvokeStep("WaitDrag", 3, [this] { WaitDrag(); });
    // Goes 0, 1, 0, 1. Unlike the commander clips, Begin must not reset it, or the fire rain would
    // play every time.
    attackTimes = (attackTimes + 1) % 2;
}

void ElementFireStromShow::DeathSounds() {
    // One sound per zazevovaro, all from the first one. With an empty group the loop does not run,
    // so front() is never called on an empty list.
    for (std::size_t i = 0; i < zazevovaros.size(); ++i)
        Sound("Death", zazevovaros.front(), 1, false, 128, Group::DEFAULT);
}

// Opens the fire rain script. Each step schedules the next one itself, so a step left out would
// also cut off everything after it, including the closing.
void ElementFireStromShow::WaitEffect() {
    Trace("fire rain");
    Show(Effect1, true);
    Sound("lavaRainSound", zazevovaros.empty() ? nullptr : zazevovaros.front(), 2, false, 128, Group::DEFAULT);
    InvokeStep("EffectDamage", 1.5f, [this] { EffectDamage(); });
}

void ElementFireStromShow::EffectDamage() {
    Trace("burn");
    for (Figure* z : zazevovaros) {
        Play(z, "Hit-Mid-Back-Small-1", false, 1);
        // The flinch lies over the stand and leaves it again once played.
        z->state().addEmptyAnimation(1, 0.1f, 0);
    }
    DeathSounds();
    InvokeStep("WaitDead", 1.5f, [this] { WaitDead(); });
}

// Opens the blast script. It goes straight to WaitDead without EffectDamage, and Effect1 stays
// hidden throughout.
void ElementFireStromShow::WaitDrag() {
    Trace("blast");
    for (Figure* z : zazevovaros) {
        Play(z, "Generic-Fallback", false);
        Queue(z, "Zazevovaro-Stand1", true, 2.4f);
    }
    DeathSounds();
    Sound("smallDragonRoarSound", zazevovaros.empty() ? nullptr : zazevovaros.front(), 1, false, 128, Group::DEFAULT);
    InvokeStep("WaitDead", 3, [this] { WaitDead(); });
}

// The common end of both scripts. Hiding Effect1 matters after the fire rain; after the blast it
// is still hidden from Begin.
void ElementFireStromShow::WaitDead() {
    Trace("dead");
    for (Figure* z : zazevovaros) Play(z, "Death1", false);
    DeathSounds();
    Show(Effect1, false);
    InvokeStep("WaitSetActiveFalse", 3, [this] { WaitSetActiveFalse(); });
}

// Comes 3 s after the deaths, leaving the fallen in view until then; the caster stays on stage for
// the 2 s before the clip closes.
void ElementFireStromShow::WaitSetActiveFalse() {
    for (Figure* z : zazevovaros) Show(z, false);
    CloseAfter(2);
}

void ElementFireStromShow::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ElementFireStromShow>("ElementFireStromShow")
        .base<DemoAnimation>()
        .field("zazevovaros", &ElementFireStromShow::zazevovaroPaths)
        .field("elemntFire", &ElementFireStromShow::elemntFire)
        .field("Effect1", &ElementFireStromShow::Effect1);
}

// A clip class added to this group needs its registerComponent called here as well, as nothing
// else in this function picks it up.
void RegisterCommandClips() {
    KoruvesCommand::registerComponent();
    DerarovCommand::registerComponent();
    Velshara::registerComponent();
    ElementAirAttack::registerComponent();
    ElementFireAttack::registerComponent();
    ElementFireStromShow::registerComponent();
}

}  // namespace ardenfall
