#pragma once
// A figure in the world: a skeleton with its animation state, drawn by the engine's render
// world in the skeleton's draw order. Offline the engine drives it (each frame by the
// world's deltaTime); in a match the online loop turns that off and calls step() itself.
// The object's transform places the figure; skeleton().scaleX = -1 flips it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/renderer.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_draw.h"

namespace platform {

class SkeletonRenderer : public engine::Renderer {
public:
    SkeletonRenderer() = default;

    // Sets the figure up in its set-up pose; `mixes` may be shared by every figure of a kind.
    void setSkeletonData(std::shared_ptr<const SkeletonData> data, std::shared_ptr<AnimationStateData> mixes = nullptr);
    bool hasSkeleton() const { return skeleton_ != nullptr; }
    // The skeleton, posed: a pose left waiting by step() or refreshPose() is made first.
    Skeleton& skeleton() {
        if (posePending_) poseBones();
        return *skeleton_;
    }
    // The tracks: reading or changing them never poses (a waiting pose keeps what it was made of).
    AnimationState& state() { return *state_; }
    // The skeleton's shared data (bone and slot names), without posing.
    const SkeletonData& skeletonData() const { return skeleton_->data(); }
    // Turns the figure (skeleton().scaleX) without posing a waiting pose.
    void setFacing(float scaleX) { skeleton_->scaleX = scaleX; }
    // Sets a bone's local rotation on top of the latest pose, as if right after it, and
    // brings the world transforms up to date (now, or when the waiting pose is made).
    void setBoneRotation(int bone, float rotation);
    // True while the bones still stand where they stood before the last step.
    bool posePending() const { return posePending_; }

    // Sides per half circle of capsule ends and heads: limbs are a few pixels wide on a
    // phone, so a few sides read as round and keep 300 figures cheap to draw.
    int curveSegments = 5;
    // False in a match: the online loop calls step() with its own dt.
    bool drivenByEngine = true;
    // Advances the animations by dt, poses the skeleton and marks the mesh for rebuilding.
    // The slots are posed at once; the bones, which cost the most and which no rule of a
    // headless battle may read, when the figure is drawn or its skeleton is asked for.
    void step(float dt);
    // Poses from the tracks as they stand (after setting track times by hand).
    void refreshPose();

    // A shape drawn over the named slot right after it, on its bone (see SlotOverlay); it
    // replaces the slot's earlier overlay. No part of the skeleton or its pose. False, and
    // nothing changes, for a slot the skeleton lacks.
    bool setSlotOverlay(const std::string& slotName, Attachment shape);
    void clearSlotOverlays();
    const std::vector<SlotOverlay>& slotOverlays() const { return overlays_; }

    const engine::Mesh& mesh() override;
    void start() override;
    void update() override;

    // --- set from templates and scene files ("SkeletonRenderer" component) ---
    // The skeleton's catalog address, resolved through the data source.
    const std::string& skeletonAddress() const { return address_; }
    void setSkeletonAddress(std::string address);
    // Started on track 0 when the component starts (empty = none).
    std::string startAnimation;
    bool startLoop = true;
    std::string startSkin;
    float startTimeScale = 1;

    // How addresses become skeleton data (the game points this at its asset catalog).
    using DataSource = std::function<std::shared_ptr<const SkeletonData>(std::string_view address)>;
    static void setDataSource(DataSource source);
    // The skeleton at `address` through the data source; null without a source or data.
    static std::shared_ptr<const SkeletonData> findData(std::string_view address);

private:
    struct Root {
        float x, y, scaleX, scaleY;
    };
    struct BoneTurn {
        int bone;
        float rotation;
    };
    static Root rootOf(const Skeleton& s) { return {s.x, s.y, s.scaleX, s.scaleY}; }
    void poseBones();
    void dropPendingPose();

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    // The waiting pose: what the tracks held at the last refresh, the bone turns made on
    // top of it since, and the root the world transforms were to be made with.
    bool posePending_ = false;
    bool stepsPosed_ = true;
    std::vector<AnimationState::BoneStep> boneSteps_;
    std::vector<BoneTurn> turns_;
    Root poseRoot_{};
    SkeletonDrawList drawList_;
    std::vector<SlotOverlay> overlays_;
    engine::Mesh mesh_;
    bool dirty_ = true;
    std::string address_;
};

// Registers "SkeletonRenderer" (with the Renderer fields) for templates and scenes.
void registerSkeletonComponents();

}  // namespace platform
