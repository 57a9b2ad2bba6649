#pragma once
// One posed figure: bone local and world transforms, slot colours and attachments, draw
// order and skin. Animations and the animation state write the local values; call
// updateWorldTransform() before reading world positions or drawing.
#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace platform {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
    // World transform: world = [a b; c d] * local + (worldX, worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    void setToSetupPose();
    Vec2 localToWorld(Vec2 local) const;
    float worldRotation() const;  // degrees
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color color;
    const Attachment* attachment = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices, back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    Bone* findBone(const std::string& name);
    const Bone* findBone(const std::string& name) const;
    Slot* findSlot(const std::string& name);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Switches skin; slots keep what they show unless it came from the old skin.
    // Returns false (and changes nothing) for an unknown name.
    bool setSkin(const std::string& name);
    const Skin* skin() const { return skin_; }

    // The attachment `name` for the slot, from the current skin, then the default skin.
    const Attachment* getAttachment(int slot, const std::string& name) const;
    // Shows `attachmentName` in the slot (empty clears it). Unknown slot or attachment:
    // returns false and leaves the slot as it was.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    void updateWorldTransform();

    // World position of a named point (weapon tip, arrow spawn); false when unknown.
    bool pointWorldPosition(const std::string& point, Vec2& out) const;

    // Root placement and facing: scaleX = -1 flips the picture.
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    Color color;  // multiplies every slot colour

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

}  // namespace platform
