#pragma once
// The unit showcase player: which clip of its stage is shown and what follows when a clip
// ends. A clip is an object of the scene with a DemoAnimation component and its actors; the
// player shows one at a time behind its background. Main thread only; it reads and changes
// no game state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "frontend/showcase/base_animation_type.h"

namespace engine {
class Object;
}

namespace ardenfall {

class DemoAnimation;

class BaseAnimation : public engine::Component, public BaseAnimationTypes {
public:
    struct AnimationList {
        AnimationName name = AnimationName::NONE;
        engine::Object* clipObject = nullptr;  // may be absent: such an entry is never started
    };
    using State = std::function<void(AnimationName)>;

    AnimationPlayMode playMode = AnimationPlayMode::NONE;
    std::vector<AnimationList> PlayAnimationList;
    std::int32_t listid = 0;
    // The clip list, kept in name order (checked when the player wakes).
    std::vector<AnimationList> animtions;
    static inline BaseAnimation* ins = nullptr;
    engine::Object* background = nullptr;
    std::vector<engine::Object*> backgrounds;
    std::int32_t playid = 0;
    bool isCheck = false;
    engine::Object* checkGo = nullptr;
    bool isStatic = true;
    State state;

    // Scene data: the two lists as parallel columns of names and of object paths below the
    // player's object ("" for an entry without an object); the backdrops' paths likewise.
    std::vector<std::int32_t> clipNames, listNames;
    std::vector<std::string> clipPaths, listPaths, backgroundPaths;

    BaseAnimation() = default;
    BaseAnimation(const BaseAnimation& o)
        : Component(o), playMode(o.playMode), listid(o.listid), background(o.background),
          isCheck(o.isCheck), checkGo(o.checkGo), isStatic(o.isStatic), clipNames(o.clipNames),
          listNames(o.listNames), clipPaths(o.clipPaths), listPaths(o.listPaths), backgroundPaths(o.backgroundPaths) {}
    ~BaseAnimation() override;

    void StopAnimation();
    void SetAnimation(AnimationName name);
    void RandomAnimation();
    void NextAnimation();
    void ListNextAnimation();
    void EndPlay();
    void SetScale(float scale);
    void SetBack(std::int32_t id);

    // The entry index NextAnimation would start after `from`, skipping entries without an
    // object; -1 when no entry has one.
    std::int32_t NextPlayableAfter(std::int32_t from) const;
    // Whether the clip list is in ascending name order.
    static bool InNameOrder(const std::vector<AnimationList>& list);
    // The clip shown now, or none.
    DemoAnimation* ShownClip() const;

    void awake() override;
    void update() override;

    static void registerComponent();

private:
    // Shows the background, hides every clip, then starts `chosen` (an index of `list`).
    void StartEntry(const std::vector<AnimationList>& list, std::int32_t chosen);
    void HideClips();
    void Launch(const AnimationList& entry);
};

}  // namespace ardenfall
