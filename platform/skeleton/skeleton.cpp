/*
 * Holds one live figure over shared, read-only SkeletonData. Bones carry local values and slots
 * carry a colour and an attachment; both start from the set-up pose and may then be changed. World
 * matrices are derived from the local values only in updateWorldTransform(), so they are stale
 * after a change until it runs again. Attachment names are resolved through the current skin first
 * and the data's first skin second.
 */
#include "platform/skeleton/skeleton.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Bones mostly sit at their set-up or keyed angles, so the same few angles come round every
// pose: their cosine and sine are remembered by the angle's exact bits (a hit is what the
// library gave for those bits).
struct Turn {
    std::uint32_t bits = 0;
    bool used = false;
    float cosR = 1, sinR = 0;
};

// Tied to the shift in cosSin: 32 - 22 leaves 10 bits, so an index runs from 0 to 1023. Change
// both together.
constexpr std::size_t kTurnSlots = 1024;

struct TurnCache {
    Turn slots[kTurnSlots];
};

void cosSin(float r, float& cosR, float& sinR) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(r);
    // Negative zero has its sign bit set, so it takes the cached path below.
    if (bits == 0) {  // +0, the unturned bone: cos and sin are exact
        cosR = 1;
        sinR = 0;
        return;
    }
    thread_local TurnCache cache;
    Turn& t = cache.slots[(bits * 0x9E3779B1u) >> 22];
    // Two angles may share an entry; the full bits are compared, so a clash costs a recomputation
    // and never returns the wrong angle's values.
    if (!t.used || t.bits != bits) {
        t.bits = bits;
        t.used = true;
        t.cosR = std::cos(r);
        t.sinR = std::sin(r);
    }
    cosR = t.cosR;
    sinR = t.sinR;
}

}  // namespace

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
}

Vec2 Bone::localToWorld(Vec2 local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
}

// The direction of the bone's x axis in degrees, from -180 to 180: whole turns in the local
// rotation are lost, so 270 reads as -90.
float Bone::worldRotation() const { return std::atan2(c, a) / kDegToRad; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_ && "Skeleton needs data");
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        // Points into the vectors of data_, which the shared pointer keeps alive as long as the
        // skeleton.
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
        assert(bones_[i].parent < static_cast<int>(i) && "parents come before children");
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = data_->slots[i].bone;
    }
    // Chosen before the set-up pose, which needs a skin to find the slots' attachments.
    skin_ = data_->skins.empty() ? nullptr : &data_->skins[0];
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    const int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

const Bone* Skeleton::findBone(const std::string& name) const {
    const int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::findSlot(const std::string& name) {
    const int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[i];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_[i] = static_cast<int>(i);
        Slot& slot = slots_[i];
        slot.color = slot.data->color;
        slot.attachment = slot.data->attachment.empty()
                              ? nullptr
                              : getAttachment(static_cast<int>(i), slot.data->attachment);
    }
}

// An unknown name changes nothing. A slot whose attachment has no namesake in the new skin keeps
// showing the old one.
bool Skeleton::setSkin(const std::string& name) {
    const Skin* next = data_->findSkin(name);
    if (!next) return false;
    // Slots showing an attachment of the old skin take the new skin's one of the same name.
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!slot.attachment) continue;
        if (const Attachment* replacement = next->find(static_cast<int>(i), slot.attachment->name))
            slot.attachment = replacement;
    }
    skin_ = next;
    return true;
}

const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (skin_) {
        if (const Attachment* found = skin_->find(slot, name)) return found;
    }
    if (!data_->skins.empty()) return data_->skins[0].find(slot, name);
    return nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    const int slot = data_->findSlot(slotName);
    if (slot < 0) return false;
    if (attachmentName.empty()) {
        slots_[slot].attachment = nullptr;
        return true;
    }
    const Attachment* attachment = getAttachment(slot, attachmentName);
    if (!attachment) return false;
    slots_[slot].attachment = attachment;
    return true;
}

void Skeleton::updateWorldTransform() {
    // One pass is enough because parents come before children: a parent's matrix is already new
    // when its child reads it.
    for (Bone& bone : bones_) {
        const float r = bone.rotation * kDegToRad;
        float cosR, sinR;
        cosSin(r, cosR, sinR);
        const float la = cosR * bone.scaleX, lb = -sinR * bone.scaleY;
        const float lc = sinR * bone.scaleX, ld = cosR * bone.scaleY;
        if (bone.parent < 0) {
            // The skeleton's scale and position enter at root bones only and reach the others
            // through their parents. scaleX multiplies the x row and scaleY the y row, so a scaleX
            // of -1 mirrors the whole figure.
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x;
            bone.worldY = bone.y * scaleY + y;
            continue;
        }
        const Bone& p = bones_[bone.parent];
        // Parent matrix times local matrix. With a parent turned 90 degrees at (10, 0), a child at
        // local (5, 0) lands at (10, 5).
        bone.a = p.a * la + p.b * lc;
        bone.b = p.a * lb + p.b * ld;
        bone.c = p.c * la + p.d * lc;
        bone.d = p.c * lb + p.d * ld;
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    }
}

bool Skeleton::pointWorldPosition(const std::string& point, Vec2& out) const {
    const PointData* p = data_->findPoint(point);
    if (!p) return false;
    // Uses the bone's matrix from the last updateWorldTransform(). On an unknown point, `out` is
    // left untouched.
    out = bones_[p->bone].localToWorld({p->x, p->y});
    return true;
}

}  // namespace platform
