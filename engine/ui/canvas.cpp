#include "engine/ui/canvas.h"

#include <cmath>

namespace engine::ui {

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen_.x <= 0 || screen_.y <= 0) return 1.0f;
    float logW = std::log2(screen_.x / referenceResolution.x);
    float logH = std::log2(screen_.y / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

Rect Canvas::canvasArea() const {
    float s = scaleFactor();
    return {0, 0, screen_.x / s, screen_.y / s};
}

void Canvas::layoutAll() {
    // The canvas always covers the screen; its own rect settings do not apply.
    canvasRect_ = canvasArea();
    layoutChildren();
    for (auto& c : children_) c->layout(canvasRect_);
}

namespace {

void updateTree(Widget& w, float dt) {
    if (!w.active) return;
    w.update(dt);
    for (auto& c : w.children()) updateTree(*c, dt);
}

std::optional<RectI> intersect(std::optional<RectI> a, RectI b) {
    if (!a) return b;
    int x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    int x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return RectI{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void drawTree(Widget& w, DrawContext& ctx) {
    if (!w.active || w.alpha <= 0) return;
    float alpha = ctx.alpha;
    ctx.alpha *= w.alpha;
    w.draw(ctx);
    auto clip = ctx.clip;
    if (w.clipChildren) {
        Rect r = w.screenRect();
        RectI px{int(std::floor(r.x)), int(std::floor(ctx.screenHeight - r.yMax())), int(std::ceil(r.w)), int(std::ceil(r.h))};
        ctx.clip = intersect(ctx.clip, px);
        ctx.batcher.setClip(ctx.clip);
    }
    for (auto& c : w.children()) drawTree(*c, ctx);
    if (w.clipChildren) {
        ctx.clip = clip;
        ctx.batcher.setClip(ctx.clip);
    }
    ctx.alpha = alpha;
}

// Back-to-front walk collecting hits; later hits are on top.
void collectHits(Widget& w, Vec2 p, std::vector<Widget*>& hits) {
    if (!w.active || !w.blocksRaycasts) return;
    if (w.raycastTarget && w.hitTest(p)) hits.push_back(&w);
    if (w.clipChildren && !w.screenRect().contains(p)) return;
    for (auto& c : w.children()) collectHits(*c, p, hits);
}

}  // namespace

void Canvas::updateAll(float dt) { updateTree(*this, dt); }

void Canvas::render(RenderDevice& device, const Font& font, GlyphCache& glyphs) {
    TextureId previous = device.renderTarget();
    if (targetTexture != kNoTexture && targetTexture != previous) device.setRenderTarget(targetTexture);
    setScreenSize(device.targetSize());
    layoutAll();
    DrawBatcher batcher(device);
    DrawContext ctx{batcher, font, glyphs, scaleFactor(), screen_.y, 1.0f, std::nullopt};
    drawTree(*this, ctx);
    batcher.flush();
    batcher.setClip(std::nullopt);
    if (device.renderTarget() != previous) device.setRenderTarget(previous);
}

std::vector<Widget*> Canvas::raycast(Vec2 p, bool all) {
    std::vector<Widget*> hits;
    if (!active || targetTexture != kNoTexture) return hits;
    collectHits(*this, p, hits);
    std::reverse(hits.begin(), hits.end());
    if (!all && hits.size() > 1) hits.erase(hits.begin() + 1, hits.end());
    return hits;
}

}  // namespace engine::ui
