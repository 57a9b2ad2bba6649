#pragma once
// Collects triangles in draw order and sends neighbours that share a texture, blend mode
// and clip in one device call. Order is never changed, so batching cannot reorder layers.
#include <optional>
#include <span>
#include <vector>

#include "engine/render/render_device.h"

namespace engine {

class DrawBatcher {
public:
    explicit DrawBatcher(RenderDevice& device) : device_(device) {}
    ~DrawBatcher() { flush(); }

    void add(TextureId texture, BlendMode blend, std::span<const Vertex> vertices, std::span<const int> indices);
    void setClip(std::optional<RectI> clip);
    void flush();
    int drawCalls() const { return drawCalls_; }

private:
    RenderDevice& device_;
    TextureId texture_ = kNoTexture;
    BlendMode blend_ = BlendMode::Alpha;
    BlendMode deviceBlend_ = BlendMode::Alpha;
    std::optional<RectI> clip_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

}  // namespace engine
