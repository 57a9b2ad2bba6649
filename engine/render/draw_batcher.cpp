#include "engine/render/draw_batcher.h"

namespace engine {

void DrawBatcher::add(TextureId texture, BlendMode blend, std::span<const Vertex> vertices,
                      std::span<const int> indices) {
    if (indices.empty()) return;
    if (!indices_.empty() && (texture != texture_ || blend != blend_)) flush();
    texture_ = texture;
    blend_ = blend;
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i : indices) indices_.push_back(base + i);
}

void DrawBatcher::setClip(std::optional<RectI> clip) {
    if (clip == clip_) return;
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
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
