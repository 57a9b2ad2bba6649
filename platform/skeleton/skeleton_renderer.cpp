#include "platform/skeleton/skeleton_renderer.h"

#include "engine/core/world.h"

namespace platform {

void SkeletonRenderer::setSkeletonData(std::shared_ptr<const SkeletonData> data,
                                       std::shared_ptr<AnimationStateData> mixes) {
    if (!mixes) mixes = std::make_shared<AnimationStateData>(data);
    skeleton_ = std::make_unique<Skeleton>(std::move(data));
    state_ = std::make_unique<AnimationState>(std::move(mixes));
    dirty_ = true;
}

void SkeletonRenderer::step(float dt) {
    if (!skeleton_) return;
    state_->update(dt);
    refreshPose();
}

void SkeletonRenderer::refreshPose() {
    if (!skeleton_) return;
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
    dirty_ = true;
}

void SkeletonRenderer::update() {
    if (drivenByEngine && skeleton_) step(engine::World::current().time().deltaTime());
}

const engine::Mesh& SkeletonRenderer::mesh() {
    if (!dirty_ || !skeleton_) return mesh_;
    dirty_ = false;
    drawList_.clear();
    drawSkeleton(*skeleton_, drawList_);
    mesh_.clear();
    mesh_.vertices.reserve(drawList_.vertices.size());
    mesh_.indices.reserve(drawList_.vertices.size());
    for (const SkeletonVertex& v : drawList_.vertices) {
        const int i = mesh_.addVertex({v.x, v.y}, {v.color.r, v.color.g, v.color.b, v.color.a});
        mesh_.indices.push_back(i);
    }
    return mesh_;
}

}  // namespace platform
