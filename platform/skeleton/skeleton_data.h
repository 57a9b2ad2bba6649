#pragma once
// Shared, immutable description of one skeleton kind: bones with their set-up pose, slots
// in draw order, skins of attachments, named points and animations. Loaded once from our
// JSON format (see skeleton_json.h) and shared by every figure of that kind.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/animation.h"
#include "platform/skeleton/attachment.h"

namespace platform {

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones; parents come before children
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color;
    std::string attachment;  // set-up attachment; empty = none
};

// Attachments by slot index and attachment name.
struct Skin {
    std::string name;
    std::map<std::pair<int, std::string>, Attachment> attachments;
    const Attachment* find(int slot, const std::string& name) const;
};

// A named spot on a bone: weapon tips, arrow spawn points, health-bar anchors.
struct PointData {
    std::string name;
    int bone = 0;
    float x = 0, y = 0;
};

struct EventData {
    std::string name;
    std::string stringValue;
    float floatValue = 0;
    int intValue = 0;
};

struct SkeletonData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  // set-up draw order
    std::vector<Skin> skins;      // skins[0] is "default"
    std::vector<PointData> points;
    std::vector<EventData> events;
    std::vector<std::shared_ptr<const Animation>> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const PointData* findPoint(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    std::shared_ptr<const Animation> findAnimation(const std::string& name) const;
};

}  // namespace platform
