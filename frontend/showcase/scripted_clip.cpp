#include "frontend/showcase/scripted_clip.h"

#include "frontend/showcase/base_animation.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace ardenfall {

bool ScriptedClip::Prepared() {
    if (prepared_) return true;
    for (clip::Figure* figure : Figures())
        if (figure && !figure->hasSkeleton()) return false;
    prepared_ = true;
    for (clip::Figure* figure : Figures())
        if (figure) TakeOver(*figure);
    FirstStart();
    return true;
}

void ScriptedClip::Init() {
    if (!Prepared()) {
        // The figures set themselves up when they start, which may come after the first Init.
        state = [this] {
            if (Prepared()) Init();
        };
        return;
    }
    Trace("Init");
    state = nullptr;
    Begin();
}

void ScriptedClip::RunStep() {
    if (state) {
        // A step may replace itself: run a copy.
        State step = state;
        step();
    }
}

bool ScriptedClip::InRepeat() const {
    return baseAnimation && baseAnimation->playMode == BaseAnimation::AnimationPlayMode::REPEAT;
}

void ScriptedClip::Close() {
    Trace("closed");
    state = nullptr;
    if (InRepeat()) Restart();
    else if (baseAnimation) baseAnimation->EndPlay();
}

void ScriptedClip::WaitInit() {
    if (Now() - changeTime > ClosingWait()) Close();
}

}  // namespace ardenfall
