#include "engine/render/render_world.h"

#include <algorithm>

namespace engine {

RenderWorld::~RenderWorld() {
    for (Renderer* r : renderers_) r->world_ = nullptr;
}

void RenderWorld::add(Renderer& renderer) {
    if (renderer.world_ == this) return;
    if (renderer.world_) renderer.world_->remove(renderer);
    renderer.world_ = this;
    renderer.sequence_ = nextSequence_++;
    renderers_.push_back(&renderer);
}

void RenderWorld::remove(Renderer& renderer) {
    auto it = std::find(renderers_.begin(), renderers_.end(), &renderer);
    if (it != renderers_.end()) renderers_.erase(it);
    renderer.world_ = nullptr;
}

std::vector<Renderer*> RenderWorld::drawOrder() const {
    std::vector<Renderer*> order;
    order.reserve(renderers_.size());
    for (Renderer* r : renderers_) {
        if (!r->visible) continue;
        r->syncPlacement();
        order.push_back(r);
    }
    std::sort(order.begin(), order.end(),
              [](const Renderer* a, const Renderer* b) { return drawsBefore(a->sortKey(), b->sortKey()); });
    return order;
}

RenderStats RenderWorld::render(Camera& camera, RenderDevice& device) {
    RenderStats stats;
    TextureId previousTarget = device.renderTarget();
    if (camera.targetTexture != previousTarget) device.setRenderTarget(camera.targetTexture);
    camera.setTargetSize(device.targetSize());
    Rect px = camera.pixelRect();
    if (camera.clearBackground) device.clear(camera.backgroundColor);
    DrawBatcher batcher(device);
    bool fullViewport = camera.viewport == Rect{0, 0, 1, 1};
    if (!fullViewport)
        batcher.setClip(RectI{int(px.x), int(px.y), int(px.w), int(px.h)});

    Bounds view = camera.visibleBounds();
    float ppu = 1.0f / camera.unitsPerPixel();
    Vec2 origin{px.x + px.w * 0.5f, px.y + px.h * 0.5f};
    for (Renderer* r : drawOrder()) {
        const Mesh& mesh = r->mesh();
        if (mesh.indices.empty()) continue;
        const bool plain = r->properties.empty();
        float grow = plain ? 1.0f : materialGrowth(r->properties);
        bool world = r->meshInWorldSpace();
        Vec2 uvOffset = plain ? Vec2{} : r->properties.getVector(material_property::kMainTexOffset).value_or(Vec2{});
        const Transform2D& tf = r->placement;
        const bool simple = tf.rotation == 0;
        scratch_.resize(mesh.vertices.size());
        // Material lookups go by name; a mesh's vertices mostly share a few colours.
        Color lastIn{}, lastOut{};
        bool haveLast = false;
        auto materialColor = [&](Color in) {
            if (!haveLast || in != lastIn) {
                lastIn = in;
                lastOut = applyMaterialColor(in, r->color, r->properties);
                haveLast = true;
            }
            return lastOut;
        };
        Bounds b;
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            const Vertex& v = mesh.vertices[i];
            Vec2 w = world ? v.position
                           : simple ? Vec2{v.position.x * grow * tf.scale.x + tf.position.x, v.position.y * grow * tf.scale.y + tf.position.y}
                                    : tf.apply(v.position * grow);
            b.add(w);
            scratch_[i].position = {origin.x + (w.x - camera.position.x) * ppu, origin.y - (w.y - camera.position.y) * ppu};
            scratch_[i].color = plain ? v.color * r->color : materialColor(v.color);
            scratch_[i].uv = v.uv + uvOffset;
        }
        // Cull after placing: cheap next to drawing, and exact for rotated meshes.
        if (b.max.x < view.min.x || b.min.x > view.max.x || b.max.y < view.min.y || b.min.y > view.max.y) continue;
        batcher.add(r->texture(), r->blend, scratch_, mesh.indices);
        r->drawnFrame_ = frame_;
        ++stats.renderers;
        stats.triangles += mesh.triangleCount();
    }
    batcher.flush();
    if (!fullViewport) batcher.setClip(std::nullopt);
    stats.drawCalls = batcher.drawCalls();
    if (camera.targetTexture != previousTarget) device.setRenderTarget(previousTarget);
    return stats;
}

}  // namespace engine
