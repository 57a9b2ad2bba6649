/*
 * Carries a bone's pose onto the object: the skeleton renderer above supplies the bone, its
 * figure's transform takes the bone's place and angle into the scene, and the object's own
 * transform receives them.
 */
#include "platform/skeleton/bone_follower.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "platform/skeleton/skeleton_renderer.h"

namespace platform {

void BoneFollower::UpdateFromBone() {
    // Kept after the first find; while none is found, each call searches again.
    if (!skeleton_) skeleton_ = getComponentInParent<SkeletonRenderer>(true);
    if (!skeleton_ || !skeleton_->hasSkeleton()) return;
    const Bone* bone = skeleton_->skeleton().findBone(boneName);
    if (!bone) return;
    // Bone world values are in the figure's own space.
    const engine::Transform& figure = skeleton_->transform();
    engine::Transform& own = transform();
    const engine::Vec3 at = figure.transformPoint({bone->worldX, bone->worldY, 0.0f});
    // Only x and y follow the bone; the object keeps its own z.
    own.setPosition({at.x, at.y, own.position().z});
    if (followBoneRotation) own.setAngleZ(figure.angleZ() + bone->worldRotation());
}

void registerBoneFollower() {
    engine::ComponentRegistry::instance()
        .add<BoneFollower>("BoneFollower")
        .field("boneName", &BoneFollower::boneName)
        .field("followBoneRotation", &BoneFollower::followBoneRotation);
}

}  // namespace platform
