/*
 * Turns registered renderers into batched triangles for one camera at a time. render() takes the
 * sorted list from drawOrder(), places, colours and culls the vertices in pixel space, and gathers
 * what is left in pieces_, vertices_ and indices_, which it refills on each call. The leading
 * backdrop pieces are compared with those kept for the same camera, and an unchanged run is
 * replaced by a copied picture; submit() passes the remaining pieces to a batcher in order.
 * Renderers are borrowed and point back through world_, so add(), remove() and the destructor keep
 * both sides in step.
 */
#include "engine/render/render_world.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Renderers may outlive the world; clearing the link keeps their destructors from calling remove()
// on a dead one.
RenderWorld::~RenderWorld() {
    for (Renderer* r : renderers_) r->world_ = nullptr;
}

// Adding twice changes nothing. Removing and adding again gives a new sequence, which puts the
// renderer last among those with equal layer, order and z.
void RenderWorld::add(Renderer& renderer) {
    if (renderer.world_ == this) return;
    // Must come before the assignment below, because remove() sets world_ to null.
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
        // Placement is refreshed before sorting because sortKey() reads placement.z. Sequences are
        // unique within a world, so ties have one definite order although std::sort is not stable.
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
    bool fullViewport = camera.viewport == Rect{0, 0, 1, 1};

    Bounds view = camera.visibleBounds();
    float ppu = 1.0f / camera.unitsPerPixel();
    // The viewport's centre in pixels, where the camera's position lands. Pixel y grows downwards,
    // hence the minus below: with origin.y 360 and ppu 100, a point one unit above the camera gets
    // y 260.
    Vec2 origin{px.x + px.w * 0.5f, px.y + px.h * 0.5f};
    pieces_.clear();
    vertices_.clear();
    indices_.clear();
    // The leading pieces of backdrop renderers (untextured, so no texture change can hide).
    size_t backdropRun = 0;
    bool inRun = true;
    for (Renderer* r : drawOrder()) {
        const Mesh& mesh = r->mesh();
        if (mesh.indices.empty()) continue;
        const bool plain = r->properties.empty();
        float grow = plain ? 1.0f : materialGrowth(r->properties);
        bool world = r->meshInWorldSpace();
        Vec2 uvOffset = plain ? Vec2{} : r->properties.getVector(material_property::kMainTexOffset).value_or(Vec2{});
        const float grassHeight = plain ? 0.0f : r->properties.getFloat(material_property::kGrassHeight).value_or(0.0f);
        const Color grass = grassHeight > 0 ? r->properties.getColor(material_property::kGrassColor).value_or(kMeadow) : Color{};
        const Transform2D& tf = r->placement;
        const bool simple = tf.rotation == 0;
        const size_t base = vertices_.size();
        vertices_.resize(base + mesh.vertices.size());
        // Taken after the resize, which may move the array.
        Vertex* out = vertices_.data() + base;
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
            out[i].position = {origin.x + (w.x - camera.position.x) * ppu, origin.y - (w.y - camera.position.y) * ppu};
            out[i].color = plain ? v.color * r->color : materialColor(v.color);
            // Grass height is measured from the pivot: local y already is, world y needs the
            // placement's y taken off.
            if (grassHeight > 0)
                out[i].color = applyGrass(out[i].color, world ? v.position.y - tf.position.y : v.position.y, grassHeight, grass);
            out[i].uv = v.uv + uvOffset;
        }
        // Cull after placing: cheap next to drawing, and exact for rotated meshes.
        if (b.max.x < view.min.x || b.min.x > view.max.x || b.max.y < view.min.y || b.min.y > view.max.y) {
            // Only vertices were added so far, so shrinking the array undoes this renderer
            // completely. It leaves no piece and does not end the backdrop run.
            vertices_.resize(base);
            continue;
        }
        const TextureId texture = r->texture();
        pieces_.push_back({texture, r->blend, static_cast<uint32_t>(base), static_cast<uint32_t>(mesh.vertices.size()),
                           static_cast<uint32_t>(indices_.size()), static_cast<uint32_t>(mesh.indices.size())});
        indices_.insert(indices_.end(), mesh.indices.begin(), mesh.indices.end());
        // Once a drawn piece fails the test, inRun stays false: backdrop, backdrop, sprite,
        // backdrop gives a run of 2.
        inRun = inRun && r->backdrop && texture == kNoTexture;
        if (inRun) backdropRun = pieces_.size();
        r->drawnFrame_ = frame_;
        ++stats.renderers;
        stats.triangles += mesh.triangleCount();
    }

    // A backdrop drawn as in the frame before is copied from its picture; one that stood
    // still for two frames is drawn into its picture (a moving one is drawn as it is).
    size_t from = 0;
    // The picture stands in for the clear as well as the run, so it is used only when the camera
    // clears and covers its whole target.
    const bool keep = backdropRun > 0 && fullViewport && camera.clearBackground && device.keepsBackdrops();
    if (keep) {
        Backdrop& kept = backdropOf(camera, device);
        const Vec2 size = device.targetSize();
        const bool sameView = kept.size == size && kept.target == camera.targetTexture &&
                              kept.clearColor == camera.backgroundColor;
        const bool same = sameView && sameBackdrop(kept, backdropRun);
        // For a still backdrop the first frame stores the geometry and draws directly, the second
        // matches, fills the picture and copies it, and the third only copies. A difference drops
        // held and starts over.
        if (!same) {
            kept.held = false;
            keepBackdrop(kept, backdropRun);
            kept.size = size;
            kept.target = camera.targetTexture;
            kept.clearColor = camera.backgroundColor;
        } else if (!kept.held) {
            if (kept.picture != kNoTexture && device.textureSize(kept.picture) != size) {
                device.destroyTexture(kept.picture);
                kept.picture = kNoTexture;
            }
            if (kept.picture == kNoTexture) kept.picture = device.createBackdropTarget(int(size.x), int(size.y));
            // If no picture could be made, held stays false, the run is drawn directly below, and
            // creation is tried again on the next matching frame.
            if (kept.picture != kNoTexture) {
                device.setRenderTarget(kept.picture);
                device.clear(camera.backgroundColor);
                {
                    DrawBatcher picture(device);
                    submit(picture, 0, backdropRun);
                }
                device.setBlendMode(BlendMode::Alpha);
                device.setRenderTarget(camera.targetTexture);
                kept.held = true;
                ++backdropPictures_;
            }
        }
        if (kept.held) {
            device.copyWhole(kept.picture);
            ++backdropCopies_;
            from = backdropRun;
        }
    }
    // from stays 0 unless a picture was copied, and the copy already brings the clear colour.
    if (from == 0 && camera.clearBackground) device.clear(camera.backgroundColor);

    DrawBatcher batcher(device);
    if (!fullViewport) batcher.setClip(RectI{int(px.x), int(px.y), int(px.w), int(px.h)});
    submit(batcher, from, pieces_.size());
    // Flushed before the clip is lifted and the calls are counted, so that the last batch is
    // clipped and included.
    batcher.flush();
    if (!fullViewport) batcher.setClip(std::nullopt);
    stats.drawCalls = batcher.drawCalls() + (from > 0 ? 1 : 0);
    if (camera.targetTexture != previousTarget) device.setRenderTarget(previousTarget);
    return stats;
}

void RenderWorld::submit(DrawBatcher& batcher, size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i) {
        const Piece& p = pieces_[i];
        batcher.add(p.texture, p.blend, std::span<const Vertex>(vertices_.data() + p.vertexFrom, p.vertexCount),
                    std::span<const int>(indices_.data() + p.indexFrom, p.indexCount));
    }
}

// Finds the camera's slot by address or makes one. When four are taken, the one made first goes,
// however recently it was used. The reference holds only until the next call, since adding or
// erasing moves slots.
RenderWorld::Backdrop& RenderWorld::backdropOf(const Camera& camera, RenderDevice& device) {
    for (Backdrop& b : backdrops_)
        if (b.camera == &camera) return b;
    // A few cameras at most draw the world; a camera gone for good leaves its slot to the next.
    constexpr size_t kMaxBackdrops = 4;
    if (backdrops_.size() >= kMaxBackdrops) {
        if (backdrops_.front().picture != kNoTexture) device.destroyTexture(backdrops_.front().picture);
        backdrops_.erase(backdrops_.begin());
    }
    backdrops_.push_back({});
    backdrops_.back().camera = &camera;
    return backdrops_.back();
}

// True only if the whole run matches; run must be at least 1. The vertices compared are already in
// pixels, so a camera move that shifts them counts as a change too.
bool RenderWorld::sameBackdrop(const Backdrop& kept, size_t run) const {
    if (kept.pieces.size() != run) return false;
    for (size_t i = 0; i < run; ++i) {
        const Piece &a = kept.pieces[i], &b = pieces_[i];
        if (a.texture != b.texture || a.blend != b.blend || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
            return false;
    }
    // The run starts at vertex 0 and culled vertices were cut away, so the end of its last piece
    // is the length of its data.
    const Piece& last = pieces_[run - 1];
    const size_t vertexCount = last.vertexFrom + last.vertexCount, indexCount = last.indexFrom + last.indexCount;
    return kept.vertices.size() == vertexCount && kept.indices.size() == indexCount &&
           std::memcmp(kept.vertices.data(), vertices_.data(), vertexCount * sizeof(Vertex)) == 0 &&
           std::memcmp(kept.indices.data(), indices_.data(), indexCount * sizeof(int)) == 0;
}

void RenderWorld::keepBackdrop(Backdrop& kept, size_t run) const {
    const Piece& last = pieces_[run - 1];
    kept.pieces.assign(pieces_.begin(), pieces_.begin() + static_cast<std::ptrdiff_t>(run));
    kept.vertices.assign(vertices_.begin(), vertices_.begin() + static_cast<std::ptrdiff_t>(last.vertexFrom + last.vertexCount));
    kept.indices.assign(indices_.begin(), indices_.begin() + static_cast<std::ptrdiff_t>(last.indexFrom + last.indexCount));
}

// The destructor has no device and frees no pictures, so this has to run while the device still
// exists.
void RenderWorld::releaseBackdrops(RenderDevice& device) {
    for (Backdrop& b : backdrops_)
        if (b.picture != kNoTexture) device.destroyTexture(b.picture);
    backdrops_.clear();
}

}  // namespace engine
