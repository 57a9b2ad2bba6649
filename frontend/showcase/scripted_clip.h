#pragma once
// The base of the scripted showcase clips: it waits for its figures' skeletons before the
// first Init (the player's first Init comes before the figures start), subscribes the
// clip's handlers once per object, and closes after its own wait.
#include <vector>

#include "frontend/showcase/clip_actors.h"
#include "frontend/showcase/demo_animation.h"

namespace ardenfall {

class ScriptedClip : public DemoAnimation {
public:
    ScriptedClip() = default;
    ScriptedClip(const ScriptedClip& o) : DemoAnimation(o) {}

    void Init() final;
    // The closing step: more than `ClosingWait()` seconds after `changeTime`, Init again in
    // REPEAT, else the player is told.
    void WaitInit() override;

protected:
    // The figures the script drives; all must have their skeletons before it starts.
    virtual std::vector<clip::Figure*> Figures() = 0;
    // Once per object, with every figure set up: event handlers and attachments.
    virtual void FirstStart() {}
    // The clip's own Init.
    virtual void Begin() = 0;
    virtual float ClosingWait() const { return 5.0f; }
    // Runs the current step once.
    void RunStep();
    bool InRepeat() const;
    void Close();

private:
    bool Prepared();
    bool prepared_ = false;
};

}  // namespace ardenfall
