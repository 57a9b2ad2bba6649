/*
 * Gathers triangles into one pending batch and sends it when the texture, blend mode or clip
 * changes, or on an explicit flush.
 */
#include "engine/render/draw_batcher.h"

namespace engine {

void DrawBatcher::add(TextureId texture, BlendMode blend, std::span<const Vertex> vertices,
                      std::span<const int> indices) {
    if (indices.empty()) return;
    if (!indices_.empty() && (texture != texture_ || blend != blend_)) flush();
    texture_ = texture;
    blend_ = blend;
    // Indices arrive relative to their own vertices: with 4 vertices pending, 0, 1, 2 become 4, 5,
    // 6.
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    size_t at = indices_.size();
    indices_.resize(at + indices.size());
    int* out = indices_.data() + at;
    for (size_t i = 0; i < indices.size(); ++i) out[i] = base + indices[i];
}

void DrawBatcher::setClip(std::optional<RectI> clip) {
    if (clip == clip_) return;
    // Pending triangles belong to the old clip, so they must go out before the device gets the new
    // one.
    flush();
    clip_ = clip;
    device_.setClip(clip);
}

void DrawBatcher::flush() {
    if (indices_.empty()) return;
    if (blend_ != deviceBlend_) {
        device_.setBlendMode(blend_);
        deviceBlend_ = blend_;
    }
    device_.drawGeometry(texture_, vertices_, indices_);
    ++drawCalls_;
    vertices_.clear();  // keeps the capacity: no allocation in later frames
    indices_.clear();
}

}  // namespace engine
