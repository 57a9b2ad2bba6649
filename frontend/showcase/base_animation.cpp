/*
 * Shows one clip object at a time out of a scene-built list and decides what comes next when a
 * clip ends. Waking turns the parallel columns of scene data into entries with resolved objects.
 * SetAnimation picks by name, while the next and random calls pick by index and go through
 * StartEntry; both routes hide the clip list first and end in Launch. EndPlay reads the play mode
 * and either stops, leaves things alone or moves on. `playid` and `listid` remember the place in
 * their own lists between calls.
 */
#include "frontend/showcase/base_animation.h"

#include <algorithm>
#include <cassert>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "frontend/showcase/demo_animation.h"

namespace ardenfall {

namespace {
// Clears the shared pointer on a reset, so it can't outlast the world its player belonged to.
const engine::ResetRegistrar resetEntry("BaseAnimation", [] { BaseAnimation::ins = nullptr; });

void Show(engine::Object* o, bool shown) {
    if (o) o->setActive(shown);
}

DemoAnimation* ClipOf(const engine::Object* o) { return o ? o->getComponent<DemoAnimation>() : nullptr; }

// An empty path means an entry without an object, so it yields null and the root is not searched.
engine::Object* Below(const engine::Object& root, const std::string& path) {
    return path.empty() ? nullptr : root.findChild(path);
}

// The names decide the length: with three names and two paths the third entry gets a null object,
// and surplus paths are ignored.
std::vector<BaseAnimation::AnimationList> Columns(const engine::Object& root, const std::vector<std::int32_t>& names,
                                                  const std::vector<std::string>& paths) {
    std::vector<BaseAnimation::AnimationList> list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list.push_back({static_cast<BaseAnimation::AnimationName>(names[i]),
                        i < paths.size() ? Below(root, paths[i]) : nullptr});
    return list;
}
}  // namespace

BaseAnimation::~BaseAnimation() {
    // A player that woke later may have taken over `ins`; destroying the earlier one must not
    // clear it.
    if (ins == this) ins = nullptr;
}

bool BaseAnimation::InNameOrder(const std::vector<AnimationList>& list) {
    return std::is_sorted(list.begin(), list.end(),
                          [](const AnimationList& a, const AnimationList& b) { return a.name < b.name; });
}

void BaseAnimation::awake() {
    // Lists that were already filled are kept, so scene columns only serve as the default. Null
    // objects stay in the lists to keep indices aligned with the data.
    if (animtions.empty() && !clipNames.empty()) animtions = Columns(gameObject(), clipNames, clipPaths);
    if (PlayAnimationList.empty() && !listNames.empty()) PlayAnimationList = Columns(gameObject(), listNames, listPaths);
    if (backgrounds.empty())
        for (const std::string& path : backgroundPaths) backgrounds.push_back(Below(gameObject(), path));
    // `playid` is both an entry index and a clip name: only a list in name order keeps them apart
    // from each other's meaning, so scene data that breaks it is a fault of the data.
    assert(InNameOrder(animtions) && "the showcase's clip list is in name order");
    if (!InNameOrder(animtions)) {
        engine::logger("frontend")->error("showcase {}: the clip list is not in name order; sorted", gameObject().name());
        // With asserts compiled out, the list is repaired here. The stable sort leaves entries of
        // equal name in data order, which matters because SetAnimation takes the first usable
        // match.
        std::stable_sort(animtions.begin(), animtions.end(),
                         [](const AnimationList& a, const AnimationList& b) { return a.name < b.name; });
    }
    if (isStatic) ins = this;
}

void BaseAnimation::update() {
    // A missing `checkGo` counts as inactive, so the player stops at the next update. Clearing
    // `isCheck` makes this happen once, not every frame.
    if (isCheck && (!checkGo || !checkGo->activeInHierarchy())) {
        StopAnimation();
        isCheck = false;
    }
}

void BaseAnimation::HideClips() {
    for (const AnimationList& entry : animtions) {
        if (!entry.clipObject) continue;
        // A clip object without a DemoAnimation has nothing to halt but is still deactivated.
        if (DemoAnimation* clip = ClipOf(entry.clipObject)) clip->Halt();
        entry.clipObject->setActive(false);
    }
}

void BaseAnimation::StopAnimation() {
    HideClips();
    Show(background, false);
    // The chosen mode is lost here: a later EndPlay stops again until someone sets `playMode`
    // anew.
    playMode = AnimationPlayMode::NONE;
}

// The entry must have an object; callers check that. The callback comes last, so a listener finds
// the clip already active and restarted.
void BaseAnimation::Launch(const AnimationList& entry) {
    entry.clipObject->setActive(true);
    if (DemoAnimation* clip = ClipOf(entry.clipObject)) clip->Restart();
    if (state) state(entry.name);
}

void BaseAnimation::StartEntry(const std::vector<AnimationList>& list, std::int32_t chosen) {
    Show(background, true);
    HideClips();
    // An index outside the list, such as -1 for "nothing playable", leaves the background up with
    // no clip started.
    if (chosen < 0 || chosen >= static_cast<std::int32_t>(list.size())) return;
    const AnimationList& entry = list[static_cast<std::size_t>(chosen)];
    if (!entry.clipObject) return;
    Launch(entry);
}

void BaseAnimation::SetAnimation(AnimationName name) {
    Show(background, true);
    HideClips();
    for (std::size_t i = 0; i < animtions.size(); ++i) {
        const AnimationList& entry = animtions[i];
        // Entries of the right name but without an object are passed over. If none fits, `playid`
        // keeps its old value.
        if (entry.name != name || !entry.clipObject) continue;
        // The entry's index: the name's value in a complete clip list, the entry in a shorter one.
        playid = static_cast<std::int32_t>(i);
        Launch(entry);
        break;
    }
    if (name == AnimationName::NONE) Show(background, false);
}

std::int32_t BaseAnimation::NextPlayableAfter(std::int32_t from) const {
    const auto count = static_cast<std::int32_t>(animtions.size());
    for (std::int32_t step = 1; step <= count; ++step) {
        // Adding `count` before the second modulo keeps the index non-negative for a negative
        // `from`. With 3 entries, `from` 2 tries 0, 1, 2, and `from` -1 also begins at 0. The last
        // try is `from` itself, so a lone playable entry follows itself.
        const std::int32_t i = ((from + step) % count + count) % count;
        if (animtions[static_cast<std::size_t>(i)].clipObject) return i;
    }
    return -1;
}

void BaseAnimation::NextAnimation() {
    // Over the whole clip list, past entries that have no clip object.
    playid = NextPlayableAfter(playid);
    StartEntry(animtions, playid);
}

void BaseAnimation::RandomAnimation() {
    const auto count = static_cast<std::int32_t>(animtions.size());
    // Leaves before the draw, since there is no valid index to draw from an empty list.
    if (count == 0) {
        StartEntry(animtions, -1);
        return;
    }
    const std::int32_t drawn = engine::World::current().random().range(0, count);
    // An empty entry hands its turn to the next playable one: if 1 is drawn and has no object, 2
    // is tried next. The same clip may come up twice running.
    playid = animtions[static_cast<std::size_t>(drawn)].clipObject ? drawn : NextPlayableAfter(drawn);
    StartEntry(animtions, playid);
}

void BaseAnimation::ListNextAnimation() {
    const auto count = static_cast<std::int32_t>(PlayAnimationList.size());
    // With three entries the index runs 0, 1, 2, 0; because it advances first, a `listid` of 0
    // starts entry 1. Entries without an object are not skipped here, so their turn shows only the
    // background.
    listid = listid >= count - 1 ? 0 : listid + 1;
    // Only the clip list's objects are hidden: a play-list entry outside it stays as it was.
    StartEntry(PlayAnimationList, count == 0 ? -1 : listid);
}

void BaseAnimation::EndPlay() {
    switch (playMode) {
        case AnimationPlayMode::ONLY_ONE:
        case AnimationPlayMode::NONE: StopAnimation(); break;
        // Nothing is hidden or launched, so the current clip stays active.
        case AnimationPlayMode::REPEAT: break;
        case AnimationPlayMode::ORDER: NextAnimation(); break;
        case AnimationPlayMode::RANDOM: RandomAnimation(); break;
        case AnimationPlayMode::LIST: ListNextAnimation(); break;
    }
}

void BaseAnimation::SetScale(float scale) { transform().setLocalScale({scale, scale, scale}); }

void BaseAnimation::SetBack(std::int32_t id) {
    // All backdrops go first, so an id outside the list, such as -1, simply leaves none shown.
    for (engine::Object* b : backgrounds) Show(b, false);
    if (id >= 0 && id < static_cast<std::int32_t>(backgrounds.size())) Show(backgrounds[static_cast<std::size_t>(id)], true);
}

// Looks at the objects' own active flags, not at `playid`, and only at the clip list. The first
// active entry decides, even if it has no DemoAnimation and the result is null.
DemoAnimation* BaseAnimation::ShownClip() const {
    for (const AnimationList& entry : animtions)
        if (entry.clipObject && entry.clipObject->activeSelf()) return ClipOf(entry.clipObject);
    return nullptr;
}

// Scene data sets the name and path columns; the resolved lists are not registered because awake
// builds them.
void BaseAnimation::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<BaseAnimation>("BaseAnimation")
        .field("playMode", &BaseAnimation::playMode)
        .field("listid", &BaseAnimation::listid)
        .field("clipNames", &BaseAnimation::clipNames)
        .field("clipPaths", &BaseAnimation::clipPaths)
        .field("listNames", &BaseAnimation::listNames)
        .field("listPaths", &BaseAnimation::listPaths)
        .field("background", &BaseAnimation::background)
        .field("backgroundPaths", &BaseAnimation::backgroundPaths)
        .field("isCheck", &BaseAnimation::isCheck)
        .field("checkGo", &BaseAnimation::checkGo)
        .field("isStatic", &BaseAnimation::isStatic)
        .method("StopAnimation", &BaseAnimation::StopAnimation)
        .method("NextAnimation", &BaseAnimation::NextAnimation)
        .method("RandomAnimation", &BaseAnimation::RandomAnimation)
        .method("ListNextAnimation", &BaseAnimation::ListNextAnimation);
}

}  // namespace ardenfall
