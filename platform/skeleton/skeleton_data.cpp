/*
 * Resolves names to indices, pointers or shared animations by linear search through a skeleton's
 * lists; the first match wins, and an unknown name gives -1 or null instead of an error.
 */
#include "platform/skeleton/skeleton_data.h"

namespace platform {
namespace {

template <class List>
int indexByName(const List& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

// The key pairs slot with name, so one name may stand for a different attachment in each slot.
const Attachment* Skin::find(int slot, const std::string& name) const {
    const auto it = attachments.find({slot, name});
    return it == attachments.end() ? nullptr : &it->second;
}

int SkeletonData::findBone(const std::string& name) const { return indexByName(bones, name); }
int SkeletonData::findSlot(const std::string& name) const { return indexByName(slots, name); }

const Skin* SkeletonData::findSkin(const std::string& name) const {
    const int i = indexByName(skins, name);
    // Points into the vector, so the result dies with the SkeletonData and growth of the list may
    // invalidate it.
    return i < 0 ? nullptr : &skins[i];
}

const PointData* SkeletonData::findPoint(const std::string& name) const {
    const int i = indexByName(points, name);
    return i < 0 ? nullptr : &points[i];
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    const int i = indexByName(events, name);
    return i < 0 ? nullptr : &events[i];
}

std::shared_ptr<const Animation> SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& animation : animations)
        if (animation->name == name) return animation;
    return nullptr;
}

}  // namespace platform
