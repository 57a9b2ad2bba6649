/*
 * Turns local position, rotation and scale into cached world values and keeps the parent and child
 * links consistent. Setters write a local value and mark the subtree dirty; a later world query
 * calls updateWorld, which refreshes the ancestors first and then this node. The cache rests on
 * one rule: below a dirty node every descendant is dirty too, so marking can stop early. Code that
 * relinks a node or writes local fields directly must therefore clear the flag and mark again.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace {

// Row-major product a * b, so b acts on a vector first. out must not overlap a or b, because
// entries are written while both are still being read.
void mul(const float a[9], const float b[9], float out[9]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
}

Vec3 apply(const float m[9], Vec3 v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// Inverse of a 3x3; false when singular (a zero scale).
bool invert(const float m[9], float out[9]) {
    // c0 to c2 are the cofactors of the first row; they give the determinant and, times 1/det, the
    // first column of the inverse. For a diagonal of 2, 4, 1: c0 = 4, det = 8, out[0] = 0.5.
    float c0 = m[4] * m[8] - m[5] * m[7];
    float c1 = m[5] * m[6] - m[3] * m[8];
    float c2 = m[3] * m[7] - m[4] * m[6];
    float det = m[0] * c0 + m[1] * c1 + m[2] * c2;
    // The limit applies to the determinant, not to one axis: a uniform scale of 1e-7 gives about
    // 1e-21 and already counts as singular. out is left unwritten then.
    if (std::fabs(det) < 1e-20f) return false;
    float inv = 1.0f / det;
    out[0] = c0 * inv;
    out[1] = (m[2] * m[7] - m[1] * m[8]) * inv;
    out[2] = (m[1] * m[5] - m[2] * m[4]) * inv;
    out[3] = c1 * inv;
    out[4] = (m[0] * m[8] - m[2] * m[6]) * inv;
    out[5] = (m[2] * m[3] - m[0] * m[5]) * inv;
    out[6] = c2 * inv;
    out[7] = (m[1] * m[6] - m[0] * m[7]) * inv;
    out[8] = (m[0] * m[4] - m[1] * m[3]) * inv;
    return true;
}

// Each column is the image of one scaled axis, so scale acts before rotation. The columns are
// spread over the rows because the matrix is row-major.
void rotationScale(Quaternion q, Vec3 s, float out[9]) {
    Vec3 cx = q * Vec3{s.x, 0, 0};
    Vec3 cy = q * Vec3{0, s.y, 0};
    Vec3 cz = q * Vec3{0, 0, s.z};
    out[0] = cx.x; out[1] = cy.x; out[2] = cz.x;
    out[3] = cx.y; out[4] = cy.y; out[5] = cz.y;
    out[6] = cx.z; out[7] = cy.z; out[8] = cz.z;
}

// A divisor near zero gives 0 instead of infinity, so reparenting under a flattened parent keeps
// the local scale finite.
float safeDiv(float a, float b) { return std::fabs(b) < 1e-20f ? 0.0f : a / b; }

}  // namespace

void Transform::markDirty() {
    if (dirty_) return;  // descendants of a dirty node are dirty already
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::updateWorld() const {
    if (!dirty_) return;
    float local[9];
    rotationScale(localRotation_, localScale_, local);
    if (parent_) {
        // The parent must be current before its matrix is read. This recurses up to the first
        // clean ancestor, so a clean node never sits below a dirty one.
        parent_->updateWorld();
        mul(parent_->m_, local, m_);
        worldPosition_ = apply(parent_->m_, localPosition_) + parent_->worldPosition_;
        // Rotation is chained as quaternions rather than taken from m_, which may hold scale and
        // skew. Normalizing keeps rounding errors from growing down a deep hierarchy.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
    } else {
        std::copy(local, local + 9, m_);
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    markDirty();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    markDirty();
}

void Transform::setPosition(Vec3 p) {
    // Under a parent with a singular matrix the inverse yields the zero vector, so the local
    // position becomes zero.
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

void Transform::setRotation(Quaternion q) {
    // World rotation is parent * local, so the local one is inverse(parent) * q, in that order.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

// Goes through world Euler angles: x and y are read back, z is replaced and the rotation is
// rebuilt from all three.
void Transform::setAngleZ(float degrees) {
    Vec3 e = eulerAngles();
    e.z = degrees;
    setEulerAngles(e);
}

void Transform::setLocalAngleZ(float degrees) {
    Vec3 e = localEulerAngles();
    e.z = degrees;
    setLocalEulerAngles(e);
}

// With R * S in m_, undoing R leaves S on the diagonal. Skew from rotated, unevenly scaled parents
// ends up off the diagonal and is dropped.
Vec3 Transform::lossyScale() const {
    updateWorld();
    Quaternion inv = worldRotation_.inverse();
    // Remove the world rotation from each column and keep its own axis component.
    Vec3 cx = inv * Vec3{m_[0], m_[3], m_[6]};
    Vec3 cy = inv * Vec3{m_[1], m_[4], m_[7]};
    Vec3 cz = inv * Vec3{m_[2], m_[5], m_[8]};
    return {cx.x, cy.y, cz.z};
}

Vec3 Transform::transformPoint(Vec3 local) const {
    updateWorld();
    return apply(m_, local) + worldPosition_;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    updateWorld();
    float inv[9];
    // A flattened matrix has no inverse; the answer is then the zero vector, with no error
    // reported.
    if (!invert(m_, inv)) return {};
    return apply(inv, world - worldPosition_);
}

Vec3 Transform::transformDirection(Vec3 local) const { return rotation() * local; }

Vec3 Transform::inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

Vec3 Transform::transformVector(Vec3 local) const {
    updateWorld();
    return apply(m_, local);
}

Vec3 Transform::inverseTransformVector(Vec3 world) const {
    updateWorld();
    float inv[9];
    if (!invert(m_, inv)) return {};
    return apply(inv, world);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Leaves the cached world values and the dirty flag as they are; the caller has to mark the node
// afterwards.
void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::attachTo(Transform* parent, int index) {
    parent_ = parent;
    if (!parent) return;
    auto& siblings = parent->children_;
    // An index outside the list, such as -1, means append.
    if (index < 0 || index >= static_cast<int>(siblings.size())) siblings.push_back(this);
    else siblings.insert(siblings.begin() + index, this);
    // The cached world values were worked out without this parent; a clean node would
    // also let a later markDirty of the parent stop short of it.
    dirty_ = false;
    markDirty();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // isChildOf is also true for the node itself, so this stops both self-parenting and cycles,
    // which would make the walks up the parent chain endless.
    if (parent && parent->isChildOf(*this)) {
        logger("engine")->error("cannot parent {} under its own child {}", object_->path(), parent->object_->path());
        return;
    }
    if (parent && parent->object_->isPrototype() != object_->isPrototype()) {
        logger("engine")->error("cannot parent {} across a template and a world", object_->path());
        return;
    }
    Vec3 worldPos{}, worldScale{};
    Quaternion worldRot{};
    // Read before the links change, since afterwards these calls would answer for the new parent.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    detachFromParent();
    attachTo(parent, -1);
    if (worldPositionStays) {
        if (parent) {
            // Example: world x 10 and scale 1 under an unrotated parent at x 4 with scale 2 give
            // local x (10 - 4) / 2 = 3 and local scale 0.5.
            localPosition_ = parent->inverseTransformPoint(worldPos);
            localRotation_ = (parent->rotation().inverse() * worldRot).normalized();
            Vec3 ps = parent->lossyScale();
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // The local fields were written without the setters, and attachTo marks nothing for a null
    // parent. Clearing the flag first makes markDirty reach the children.
    dirty_ = false;
    markDirty();
    object_->parentChanged();
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the index counts positions without this node: in [A, B, C],
    // moving A to 1 gives [B, A, C], and 3 becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Takes the first live child with a matching name at each level and does not go back to try a
// namesake. Empty parts are skipped, so "A//B" equals "A/B" and an empty path returns this node.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (!c->object_->isDestroyed() && c->object_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

}  // namespace engine
