#pragma once
// The set of world renderers and how one camera draws them: sort by layer/order/depth,
// place in the camera's pixels, apply material colours, batch per texture.
#include <cstdint>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_batcher.h"
#include "engine/render/renderer.h"

namespace engine {

struct RenderStats {
    int renderers = 0;
    int triangles = 0;
    int drawCalls = 0;
};

class RenderWorld {
public:
    ~RenderWorld();

    void add(Renderer& renderer);
    void remove(Renderer& renderer);
    size_t size() const { return renderers_.size(); }

    // Renders every enabled renderer the camera can see into the camera's target
    // (clearing it first when the camera asks).
    RenderStats render(Camera& camera, RenderDevice& device);

    // Starts a new frame for the visibility flags (Renderer::isVisible).
    void beginFrame() { ++frame_; }
    uint64_t frame() const { return frame_; }

    // The renderers in the order they would be drawn.
    std::vector<Renderer*> drawOrder() const;

private:
    std::vector<Renderer*> renderers_;
    uint64_t nextSequence_ = 1;
    uint64_t frame_ = 1;
    std::vector<Vertex> scratch_;
};

}  // namespace engine
