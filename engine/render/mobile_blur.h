#pragma once
// A full-screen blur behind a menu over a frozen game (the pause menu). While it shows,
// the world and the canvases below its sorting order appear blurred and the canvases at or
// above it draw sharp on top.
//
// The picture is captured ONCE, in the frame it turns on: the render system draws that
// frame as usual up to the blur's place, the blur reads the target back, blurs a small copy
// and draws it over everything drawn so far. In the frames after that the world and the
// lower canvases are not drawn at all: the held picture stands in for them, so a paused
// frame costs one textured quad. A change of NumberOfPasses re-blurs the held copy; a
// change of screen size, or Refresh(), captures afresh.
//
// JSON (templates and scene files): {"type": "MobileBlur", "fields": {"NumberOfPasses": 0,
//   "sortingOrder": 10, "downsample": 4}}
#include "engine/core/component.h"
#include "engine/render/image.h"
#include "engine/render/render_device.h"
#include "engine/render/vec2.h"

namespace engine {

class MobileBlur : public Component {
public:
    MobileBlur() = default;
    // A copy (a template's instance) holds no picture of its own yet.
    MobileBlur(const MobileBlur& o)
        : Component(o), NumberOfPasses(o.NumberOfPasses), sortingOrder(o.sortingOrder), downsample(o.downsample) {}

    static constexpr int kMaxPasses = 16;

    // How soft the blur is, as box-blur passes each wider than the one before; 0 turns it
    // off. Callers may set it every frame: only a changed value costs anything.
    int NumberOfPasses = 0;
    // Canvases of this sorting order and above draw over the blur.
    int sortingOrder = 0;
    // The blur runs on a copy this many times smaller on each side (1..16).
    int downsample = 4;

    // Drawn in the next frame: enabled, its object active and NumberOfPasses not 0.
    bool showing() const { return isActiveAndEnabled() && NumberOfPasses != 0; }
    // A picture is held for a target of this size, so what lies below need not be drawn.
    bool holdsFrame(Vec2 targetSize) const;
    // Drops the held picture: the next frame it shows in captures again.
    void Refresh();
    // Frames captured so far, and the passes of the picture held (tests, benchmarks).
    int captures() const { return captures_; }
    int blurredPasses() const { return blurredPasses_; }
    TextureId texture() const { return texture_; }

    void onEnable() override;
    void onDisable() override;

    // --- from the render system ---
    // At the blur's place in the frame: captures the current target when no picture is
    // held for its size, re-blurs when the passes changed, and covers the whole target.
    void drawOver(RenderDevice& device);
    // Frees the device texture (the render system, when it lets go of this blur).
    void release(RenderDevice& device);

private:
    void capture(RenderDevice& device, int width, int height);
    void blurInto(RenderDevice& device);

    Image source_;   // the captured frame, downscaled
    Image scratch_;  // blur work space, kept between re-blurs
    Image output_;   // what the texture holds
    int capturedWidth_ = 0, capturedHeight_ = 0;
    bool held_ = false;
    int blurredPasses_ = 0;
    int captures_ = 0;
    TextureId texture_ = kNoTexture;
};

// Box-blurs the colours of `image` in place as softly as `passes` horizontal-then-vertical
// passes of radius 1, 2, ... would (edges clamped); alpha is left as it is. `scratch` is
// work space of any size.
void boxBlurPasses(Image& image, Image& scratch, int passes);

}  // namespace engine
