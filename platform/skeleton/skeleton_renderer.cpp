/*
 * Splits posing from drawing, so a figure that is stepped but never looked at costs little. step()
 * advances the tracks and refreshPose() records what they hold, posing the slots at once; the
 * bones wait until mesh() or skeleton() needs them and calls poseBones(). Bone turns made
 * meanwhile queue up and are laid over that pose. mesh() then rebuilds its triangles only if
 * dirty_ was set since the last build. Skeleton data arrives directly or by address through one
 * data source that all figures share.
 */
#include "platform/skeleton/skeleton_renderer.h"

#include "platform/skeleton/shape_icon.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_fields.h"

namespace platform {
namespace {

// A function-local static is built on first use, so the source can be set or read during static
// initialisation as well.
SkeletonRenderer::DataSource& dataSource() {
    static SkeletonRenderer::DataSource source;
    return source;
}

}  // namespace

void SkeletonRenderer::setDataSource(DataSource source) { dataSource() = std::move(source); }

std::shared_ptr<const SkeletonData> SkeletonRenderer::findData(std::string_view address) {
    return dataSource() && !address.empty() ? dataSource()(address) : nullptr;
}

// An empty address or a failed lookup leaves the present skeleton in place, though address_
// already holds the new text. Only the failed lookup is logged.
void SkeletonRenderer::setSkeletonAddress(std::string address) {
    address_ = std::move(address);
    if (address_.empty()) return;
    auto data = dataSource() ? dataSource()(address_) : nullptr;
    if (!data) {
        engine::logger("skeleton")->error("no skeleton at \"{}\"", address_);
        return;
    }
    setSkeletonData(std::move(data));
}

// Skin, time scale and animation go in before refreshPose(), so the first pose already reflects
// them. An unknown animation is logged and the pose is still refreshed.
void SkeletonRenderer::start() {
    if (!skeleton_) return;
    if (!startSkin.empty()) skeleton_->setSkin(startSkin);
    state_->timeScale = startTimeScale;
    if (!startAnimation.empty() && !state_->setAnimation(0, startAnimation, startLoop))
        engine::logger("skeleton")->error("{}: no animation \"{}\"", address_, startAnimation);
    refreshPose();
}

// The render components go first because SkeletonRenderer names engine::Renderer as its base.
// "skeleton" is a property, so assigning it runs the lookup in setSkeletonAddress(); the start
// values are plain fields that wait for start().
void registerSkeletonComponents() {
    engine::registerRenderComponents();
    engine::ComponentRegistry::instance()
        .add<SkeletonRenderer>("SkeletonRenderer")
        .base<engine::Renderer>()
        .property("skeleton", &SkeletonRenderer::skeletonAddress, &SkeletonRenderer::setSkeletonAddress)
        .field("animation", &SkeletonRenderer::startAnimation)
        .field("loop", &SkeletonRenderer::startLoop)
        .field("skin", &SkeletonRenderer::startSkin)
        .field("timeScale", &SkeletonRenderer::startTimeScale)
        .field("drivenByEngine", &SkeletonRenderer::drivenByEngine);
    registerFigureWidget();
}

void SkeletonRenderer::setSkeletonData(std::shared_ptr<const SkeletonData> data,
                                       std::shared_ptr<AnimationStateData> mixes) {
    // Must come before `data` is moved into the skeleton below.
    if (!mixes) mixes = std::make_shared<AnimationStateData>(data);
    // Waiting steps point at animations, and waiting turns at bone indices, of the skeleton about
    // to be replaced.
    dropPendingPose();
    skeleton_ = std::make_unique<Skeleton>(std::move(data));
    state_ = std::make_unique<AnimationState>(std::move(mixes));
    overlays_.clear();  // they name slots of the old skeleton
    dirty_ = true;
}

void SkeletonRenderer::step(float dt) {
    if (!skeleton_) return;
    state_->update(dt);
    refreshPose();
}

void SkeletonRenderer::refreshPose() {
    if (!skeleton_) return;
    // With nothing playing the bones keep what they had, turns included.
    if (state_->boneSteps(boneSteps_)) {
        // A fresh set of steps replaces the whole bone pose, so turns queued for the previous one
        // are dropped.
        state_->applySlots(*skeleton_);
        stepsPosed_ = false;
        turns_.clear();
    }
    // Remembers the root as it is now, because the bones may be posed only after the caller has
    // changed it.
    poseRoot_ = rootOf(*skeleton_);
    posePending_ = true;
    dirty_ = true;
}

void SkeletonRenderer::poseBones() {
    posePending_ = false;
    Skeleton& s = *skeleton_;
    if (!stepsPosed_) {
        // Starts from the set-up pose so that nothing of the previous pose mixes into the steps,
        // which are applied in order with their own alpha.
        s.setBonesToSetupPose();
        for (const AnimationState::BoneStep& step : boneSteps_) step.animation->applyBones(s, step.time, step.alpha);
        stepsPosed_ = true;
    }
    // Turns come after the animations, which could otherwise overwrite them.
    for (const BoneTurn& turn : turns_) s.bones()[static_cast<std::size_t>(turn.bone)].rotation = turn.rotation;
    turns_.clear();
    // Made with the root as it stood then; a turn since (setFacing) shows from the next pose.
    const Root now = rootOf(s);
    // Swaps in the remembered root for the transform pass, then puts the present one back.
    // Example: step() at scaleX 1, then setFacing(-1): this pose is made with 1, and scaleX reads
    // -1 afterwards.
    s.x = poseRoot_.x, s.y = poseRoot_.y, s.scaleX = poseRoot_.scaleX, s.scaleY = poseRoot_.scaleY;
    s.updateWorldTransform();
    s.x = now.x, s.y = now.y, s.scaleX = now.scaleX, s.scaleY = now.scaleY;
}

void SkeletonRenderer::dropPendingPose() {
    posePending_ = false;
    stepsPosed_ = true;
    boneSteps_.clear();
    turns_.clear();
}

// With no pose waiting the turn takes effect at once; otherwise it is queued for poseBones(). Both
// ways give the same result, and an index outside the skeleton is ignored.
void SkeletonRenderer::setBoneRotation(int bone, float rotation) {
    if (!skeleton_ || bone < 0 || bone >= static_cast<int>(skeleton_->bones().size())) return;
    if (!posePending_) {
        skeleton_->bones()[static_cast<std::size_t>(bone)].rotation = rotation;
        skeleton_->updateWorldTransform();
        dirty_ = true;
        return;
    }
    // Keeps one turn per bone, the latest.
    auto same = std::find_if(turns_.begin(), turns_.end(), [bone](const BoneTurn& t) { return t.bone == bone; });
    if (same != turns_.end()) same->rotation = rotation;
    else turns_.push_back({bone, rotation});
    // The world transforms are now those of this moment's root.
    poseRoot_ = rootOf(*skeleton_);
    dirty_ = true;
}

void SkeletonRenderer::update() {
    if (drivenByEngine && skeleton_) step(engine::World::current().time().deltaTime());
}

bool SkeletonRenderer::setSlotOverlay(const std::string& slotName, Attachment shape) {
    if (!skeleton_) return false;
    const auto& slots = skeleton_->slots();
    int index = -1;
    // The loop runs to the end, so of several slots with the same name the last one is taken.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].data && slots[i].data->name == slotName) index = static_cast<int>(i);
    if (index < 0) return false;
    std::erase_if(overlays_, [index](const SlotOverlay& o) { return o.slot == index; });
    overlays_.push_back({index, std::move(shape)});
    dirty_ = true;
    return true;
}

void SkeletonRenderer::clearSlotOverlays() {
    if (overlays_.empty()) return;
    overlays_.clear();
    dirty_ = true;
}

const engine::Mesh& SkeletonRenderer::mesh() {
    // Runs before the dirty_ test because the mesh must be built from finished bones.
    if (posePending_) poseBones();
    if (!dirty_ || !skeleton_) return mesh_;
    dirty_ = false;
    drawList_.clear();
    drawSkeleton(*skeleton_, drawList_, curveSegments, overlays_);
    mesh_.clear();
    mesh_.vertices.reserve(drawList_.vertices.size());
    mesh_.indices.reserve(drawList_.vertices.size());
    for (const SkeletonVertex& v : drawList_.vertices) {
        // Each draw-list vertex gets its own index, in order; none are shared, so the index count
        // equals the vertex count.
        const int i = mesh_.addVertex({v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a});
        mesh_.indices.push_back(i);
    }
    return mesh_;
}

}  // namespace platform
