#pragma once
// Draws one engine world each frame: every enabled camera (by depth) renders the world's
// renderers into its target, then the interface canvases go on top. Created by the app
// with its render device (the SDL window, or the headless device in tests); a world
// without a render system draws nothing and its renderers cost nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/glyph_cache.h"
#include "engine/render/mobile_blur.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_bridge.h"

namespace engine {

class RenderSystem : public FrameHooks {
public:
    RenderSystem(World& world, RenderDevice& device, const Font& font);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The render system of a world, or nullptr.
    static RenderSystem* of(World& world);

    RenderWorld& renderWorld() { return renderWorld_; }
    RenderDevice& device() { return device_; }
    GlyphCache& glyphs() { return glyphs_; }
    const Font& font() const { return font_; }
    ui::EventSystem& events() { return events_; }

    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // Canvases drawn over the cameras, in sorting order; they also receive pointers.
    void addCanvas(ui::Canvas& canvas);
    void removeCanvas(ui::Canvas& canvas);
    const std::vector<ui::Canvas*>& canvases() const { return canvases_; }
    // Full-screen blurs (mobile_blur.h); the first one showing is drawn, at its sorting
    // order among the canvases.
    void addBlur(MobileBlur& blur);
    void removeBlur(MobileBlur& blur);
    // Interface elements advance on unscaled time (scroll inertia, springs).
    void lateUpdateCanvases(float unscaledDt);

    // Pointers from engine input (when the world has one) reach the canvases here.
    void beginFrame(World& world) override;
    void render(World& world) override;
    // Renders now (what the frame hook does).
    void renderFrame();
    // While off the frame hook draws nothing (the interface still advances): a caller that
    // steps through long stretches nobody looks at saves their drawing.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    // Frames drawn so far: what reads pixels back waits until one was drawn after it asked.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    const RenderStats& lastStats() const { return stats_; }

private:
    World& world_;
    RenderDevice& device_;
    const Font& font_;
    GlyphCache glyphs_;
    RenderWorld renderWorld_;
    ui::EventSystem events_;
    ui::InputBridge bridge_;
    std::vector<Camera*> cameras_;
    std::vector<ui::Canvas*> canvases_;
    std::vector<MobileBlur*> blurs_;
    std::vector<ui::Canvas*> sortedCanvases_;
    RenderStats stats_;
    bool drawing_ = true;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine
