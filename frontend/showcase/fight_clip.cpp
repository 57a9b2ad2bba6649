/*
 * Gives scripted clips a start that waits for their figures, plus figure helpers that tolerate
 * null. `Init` polls `Ready` until the skeletons exist; the first success also dresses the figures
 * and subscribes the handlers, and `Begin` then runs at every start. Event handlers are stacked on
 * a figure's single `onEvent` slot and test a life token before they touch the clip. A run ends
 * through `Close` or `CloseAfter`, both of which lead to `WaitInit` and the base class's restart
 * or end report.
 */
#include "frontend/showcase/fight_clip.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

void FightClip::Init() {
    if (!Ready()) {
        // A figure sets itself up when it starts, which may come after the first Init.
        state = [this] {
            // Calling `Init` again takes the path to `Begin`, which may replace this polling step.
            // On later starts the skeletons are normally there, and `Begin` runs at once.
            if (Ready()) Init();
        };
        return;
    }
    Begin();
}

void FightClip::WaitInit() {
    // Tested with the base's own condition and recorded before the base call, since that call may
    // restart the clip and add the next run's entries to the record.
    if (Now() - changeTime > 5.0f) Trace("closed");
    DemoAnimation::WaitInit();
}

bool FightClip::Ready() {
    const std::vector<Figure*> figures = Figures();
    for (Figure* f : figures)
        if (f && !f->hasSkeleton()) return false;
    // The copy constructor leaves this flag out, so a copied clip starts at false and subscribes
    // handlers of its own.
    if (!subscribed_) {
        // Once per object: the clip is hidden and shown, never made again.
        subscribed_ = true;
        for (Figure* f : Driven())
            if (f) TakeOver(*f);
        Dress();
        Subscribe();
    }
    return true;
}

void FightClip::Dress() {
    for (const std::string& item : dress) {
        // "Troop/Hero:helm=iron" splits into the path "Troop/Hero", the slot "helm" and the
        // attachment "iron". The equals sign is searched from the colon on, so one inside the path
        // does no harm; without a colon the second search finds nothing either, and the item is
        // skipped.
        const auto colon = item.find(':'), equals = item.find('=', colon);
        if (colon == std::string::npos || equals == std::string::npos) continue;
        engine::Object* o = gameObject().findChild(item.substr(0, colon));
        Figure* f = o ? o->getComponent<Figure>() : nullptr;
        if (f && f->hasSkeleton())
            f->skeleton().setAttachment(item.substr(colon + 1, equals - colon - 1), item.substr(equals + 1));
    }
}

const platform::TrackEntry* FightClip::Current(const Figure* f, int track) {
    if (!f || !f->hasSkeleton()) return nullptr;
    return const_cast<Figure*>(f)->state().getCurrent(track);
}

std::string FightClip::CurrentName(const Figure* f, int track) {
    const platform::TrackEntry* e = Current(f, track);
    return e ? e->name() : std::string();
}

bool FightClip::PlayedPast(const Figure* f, const std::string& animation, float fraction) {
    const platform::TrackEntry* e = Current(f);
    // Strictly more: with a duration of 2 s and a fraction of 0.8, this turns true after 1.6 s. A
    // different current animation gives false however far it has played.
    return e && e->name() == animation && e->animationTime() > e->duration() * fraction;
}

void FightClip::Play(Figure* f, const std::string& animation, bool loop, int track) {
    if (f && f->hasSkeleton()) f->state().setAnimation(track, animation, loop);
}

void FightClip::Queue(Figure* f, const std::string& animation, bool loop, float delay, int track) {
    if (!f || !f->hasSkeleton()) return;
    // A negative delay is replaced by the duration of the track's current entry, so call this
    // after `Play` to queue behind that animation. An empty track gives 0.
    if (delay < 0) {
        const platform::TrackEntry* e = Current(f, track);
        delay = e ? e->duration() : 0.0f;
    }
    f->state().addAnimation(track, animation, loop, delay);
}

void FightClip::Show(Figure* f, bool shown) {
    if (f) f->gameObject().setActive(shown);
}

void FightClip::Show(engine::Object* o, bool shown) {
    if (o) o->setActive(shown);
}

void FightClip::Place(Figure* f, float x, float y, float z) {
    if (f) Place(&f->gameObject(), x, y, z);
}

void FightClip::Place(engine::Object* o, float x, float y, float z) {
    if (o) o->transform().setLocalPosition({x, y, z});
}

// An absent figure reads as 0, the same as one standing at the origin; callers that care must test
// the pointer.
float FightClip::X(const Figure* f) { return f ? f->transform().localPosition().x : 0.0f; }

engine::Vec3 FightClip::LocalOf(const Figure* f) { return f ? f->transform().localPosition() : engine::Vec3{}; }

void FightClip::Step(Figure* f, Velocity v) {
    if (!f || !f->gameObject().activeSelf()) return;
    const float dt = engine::World::current().time().deltaTime();
    const engine::Vec3 p = f->transform().localPosition();
    // Unlike `MoveSkel`, which keeps z, this puts the figure back on z = 0 at every move.
    f->transform().setLocalPosition({p.x + v.x * dt, p.y + v.y * dt, 0});
}

void FightClip::SetScale(Figure* f, float x, float y) {
    // The y factor also serves for z, so (-1, 1) mirrors the figure and yields (-1, 1, 1).
    if (f) f->transform().setLocalScale({x, y, y});
}

float FightClip::WorldDistance(const Figure* a, const Figure* b) {
    // An absent figure is infinitely far away, so a "near enough" test fails for it.
    if (!a || !b) return INFINITY;
    const engine::Vec3 p = a->transform().position(), q = b->transform().position();
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

void FightClip::OnEvent(Figure* f,
                           std::function<void(platform::TrackEntry&, const platform::AnimationEvent&)> handler) {
    if (!f || !f->hasSkeleton()) return;
    platform::AnimationState& tracks = f->state();
    auto earlier = std::move(tracks.onEvent);
    auto life = lifeToken();
    tracks.onEvent = [life, earlier = std::move(earlier), handler = std::move(handler)](
                         platform::TrackEntry& entry, const platform::AnimationEvent& e) {
        if (earlier) earlier(entry, e);
        if (*life) handler(entry, e);
    };
}

void FightClip::OnHit(Figure* f, std::vector<std::string> names, std::function<void()> hit) {
    OnEvent(f, [this, names = std::move(names), hit = std::move(hit)](platform::TrackEntry&,
                                                                      const platform::AnimationEvent& e) {
        // A hidden clip's figures do not advance; one that is shown but stopped does not act.
        if (!gameObject().activeInHierarchy()) return;
        // A named event is used up by `hit`, which runs once even if the name is listed twice;
        // other events fall through to the sound handler.
        for (const std::string& n : names)
            if (e.name == n) {
                hit();
                return;
            }
        PlaySoundEvent(e);
    });
}

std::vector<Figure*> FightClip::FindFigures(const std::vector<std::string>& paths) {
    std::vector<Figure*> out;
    // Missing paths leave no gap, so an index in the result need not match the index in `paths`.
    for (const std::string& path : paths)
        if (engine::Object* o = gameObject().findChild(path))
            if (auto* f = o->getComponent<Figure>()) out.push_back(f);
    return out;
}

void FightClip::Sound(const std::string& sound, const Figure* at, float volume, bool spatial, int priority,
                         SoundManager::MIXER_GROUP group) {
    // Without a figure the sound still plays, at the clip object's own position.
    Sound(sound, at ? &at->gameObject() : &gameObject(), volume, spatial, priority, group);
}

void FightClip::Sound(const std::string& sound, const engine::Object* at, float volume, bool spatial, int priority,
                         SoundManager::MIXER_GROUP group) {
    PlayClipSound(sound, at ? *at : gameObject(), volume, spatial, priority, group);
}

void FightClip::Close() {
    changeTime = Now();
    Trace("closing");
    state = [this] { WaitInit(); };
}

void FightClip::CloseAfter(float delay) {
    InvokeStep("WaitInit", delay, [this] {
        // Read before `WaitInit`, which may restart the clip: setting `state` afterwards would
        // then overwrite the new run's first step. With `changeTime` at 10, a call at 14 is not
        // due and leaves a polling step that closes after 15, while a call at 16 closes directly.
        const bool due = Now() - changeTime > 5.0f;
        WaitInit();
        if (!due) state = [this] { WaitInit(); };
    });
}

}  // namespace ardenfall
