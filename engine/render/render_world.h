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

    // Frames whose backdrop came from the kept picture, and pictures drawn (tests, benchmarks).
    int backdropCopies() const { return backdropCopies_; }
    int backdropPictures() const { return backdropPictures_; }
    // Frees the kept pictures (the render system, when it lets go of its device).
    void releaseBackdrops(RenderDevice& device);

private:
    // One renderer's placed triangles for this frame.
    struct Piece {
        TextureId texture;
        BlendMode blend;
        uint32_t vertexFrom, vertexCount, indexFrom, indexCount;
    };
    // A camera's backdrop: what the picture holds and the run of backdrop pieces of the last
    // frame, compared exactly with this frame's.
    struct Backdrop {
        const Camera* camera = nullptr;
        TextureId picture = kNoTexture;
        TextureId target = kNoTexture;
        Vec2 size;
        Color clearColor;
        bool held = false;
        std::vector<Piece> pieces;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };
    Backdrop& backdropOf(const Camera& camera, RenderDevice& device);
    // How many of the first `run` pieces draw as the backdrop's last frame did.
    bool sameBackdrop(const Backdrop& kept, size_t run) const;
    void keepBackdrop(Backdrop& kept, size_t run) const;
    void submit(DrawBatcher& batcher, size_t from, size_t to) const;

    std::vector<Renderer*> renderers_;
    uint64_t nextSequence_ = 1;
    uint64_t frame_ = 1;
    std::vector<Piece> pieces_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Backdrop> backdrops_;
    int backdropCopies_ = 0;
    int backdropPictures_ = 0;
};

}  // namespace engine
