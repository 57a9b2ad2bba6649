#pragma once
// Keeps its object on a bone of the skeleton renderer above it (hit boxes that move with
// the limbs). While enabled it follows each late frame; a disabled one stays where it was
// last put and can be brought up to date by hand.
#include <string>

#include "engine/core/component.h"
#include "platform/skeleton/fwd.h"

namespace platform {

class BoneFollower : public engine::Component {
public:
    std::string boneName;
    bool followBoneRotation = true;

    // Moves the object onto the bone now; nothing without a skeleton or an unknown bone.
    void UpdateFromBone();
    void lateUpdate() override { UpdateFromBone(); }

private:
    SkeletonRenderer* skeleton_ = nullptr;
};

// Registers "BoneFollower" for templates and scenes.
void registerBoneFollower();

}  // namespace platform
