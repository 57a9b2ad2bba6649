/*
 * Draws triangles in software into images held in memory, either the window image or a texture
 * chosen as the render target. Textures live in a map by id, and current() picks the image that
 * clear, drawing and read-back work on. drawGeometry logs the call first, then hands the triangles
 * to rasterTriangle, which applies the clip, the texture and the blend mode set beforehand. With
 * rasterising off the draw records still grow but drawing and clearing leave the pixels alone.
 */
#include "engine/headless/headless_render_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/log.h"

namespace engine {

HeadlessRenderDevice::HeadlessRenderDevice(int width, int height) : window_(width, height, Color::black()) {}

void HeadlessRenderDevice::resize(int width, int height) { window_ = Image(width, height, Color::black()); }

// at() throws for an id that is not in the map, so target_ must name a live texture or be
// kNoTexture; setRenderTarget and destroyTexture keep it that way.
Image& HeadlessRenderDevice::current() { return target_ == kNoTexture ? window_ : textures_.at(target_); }
const Image& HeadlessRenderDevice::current() const { return target_ == kNoTexture ? window_ : textures_.at(target_); }

Vec2 HeadlessRenderDevice::targetSize() const {
    const Image& img = current();
    return {float(img.width), float(img.height)};
}

TextureId HeadlessRenderDevice::createTexture(const Image& pixels) {
    // Ids count up and are not reused after a destroy, so an old id cannot come to mean a newer
    // texture.
    TextureId id = nextId_++;
    textures_[id] = pixels;
    return id;
}

void HeadlessRenderDevice::updateTexture(TextureId texture, const Image& pixels) {
    auto it = textures_.find(texture);
    if (it != textures_.end()) it->second = pixels;
}

// `pixels` is the whole picture, not just the changed part: `rect` picks the same area in source
// and destination. If the sizes differ, the texture is replaced entirely and `rect` is ignored.
void HeadlessRenderDevice::updateTextureRect(TextureId texture, const Image& pixels, RectI rect) {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return;
    Image& dst = it->second;
    if (dst.width != pixels.width || dst.height != pixels.height) {
        dst = pixels;
        return;
    }
    // Cuts the rectangle to the texture: x = -2 with w = 5 leaves columns 0 to 2. An empty result
    // copies nothing.
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, dst.width), y1 = std::min(rect.y + rect.h, dst.height);
    for (int y = y0; y < y1 && x0 < x1; ++y)
        std::memcpy(dst.pixel(x0, y), pixels.pixel(x0, y), static_cast<size_t>(x1 - x0) * 4);
}

// A failed load still returns a usable texture, the placeholder image, along with the error text.
// The path is recorded whether or not the load succeeds.
TextureLoad HeadlessRenderDevice::loadTexture(const std::string& path) {
    loadedFiles_.push_back(path);
    TextureLoad result;
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in) {
        result.error = "image file not found or unreadable: " + path;
    } else if (!in.read(reinterpret_cast<char*>(header), sizeof header) || !std::equal(signature, signature + 8, header) ||
               std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR") {
        result.error = "not a PNG image: " + path;
    }
    if (!result.error.empty()) {
        logger("render")->error("{}", result.error);
        result.texture = createTexture(placeholderImage());
        return result;
    }
    // PNG stores numbers with the high byte first. After the 8-byte signature come the chunk's
    // length and type, 4 bytes each, so width is at 16 and height at 20; bytes 00 00 02 80 give
    // 640.
    auto be32 = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    uint32_t w = be32(16), h = be32(20);
    // Checked while still unsigned and before the image is allocated, so a corrupt header can
    // neither turn negative in the int cast nor ask for a huge buffer.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        result.error = "PNG image has an unusable size: " + path;
        logger("render")->error("{}", result.error);
        result.texture = createTexture(placeholderImage());
        return result;
    }
    result.texture = createTexture(Image(int(w), int(h), Color::white()));
    result.ok = true;
    return result;
}

Vec2 HeadlessRenderDevice::textureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return {};
    return {float(it->second.width), float(it->second.height)};
}

void HeadlessRenderDevice::destroyTexture(TextureId texture) {
    // Drawing falls back to the window when its target goes away; otherwise current() would throw
    // on the erased id.
    if (texture == target_) target_ = kNoTexture;
    textures_.erase(texture);
}

TextureId HeadlessRenderDevice::createRenderTarget(int width, int height) {
    return createTexture(Image(std::max(width, 1), std::max(height, 1), Color::clear()));
}

void HeadlessRenderDevice::setRenderTarget(TextureId target) {
    // An unknown id selects the window.
    target_ = textures_.count(target) ? target : kNoTexture;
}

void HeadlessRenderDevice::clear(Color color) {
    if (rasterize_) current().fill(color);
}

void HeadlessRenderDevice::drawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    // Recorded before any check, so the count includes triangles that are later skipped for bad
    // indices or zero area.
    draws_.push_back({texture, target_, static_cast<int>(indices.size() / 3), blend_});
    if (!rasterize_) return;
    Image& dst = current();
    const Image* tex = nullptr;
    if (texture != kNoTexture) {
        auto it = textures_.find(texture);
        // A texture is not sampled while it is also the target. In that case, and for an unknown
        // id, tex stays null and the triangles get plain vertex colours.
        if (it != textures_.end() && texture != target_) tex = &it->second;
    }
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        int n = static_cast<int>(vertices.size());
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        rasterTriangle(dst, tex, vertices[ia], vertices[ib], vertices[ic]);
    }
}

void HeadlessRenderDevice::rasterTriangle(Image& dst, const Image* tex, const Vertex& a, const Vertex& b,
                                          const Vertex& c) {
    // Twice the signed area. Its sign depends on the winding, and dividing by it below cancels
    // that sign, so both windings are drawn. Near-zero areas are dropped before that division.
    float area = cross(b.position - a.position, c.position - a.position);
    if (std::fabs(area) < 1e-8f) return;
    int x0 = std::max(0, int(std::floor(std::min({a.position.x, b.position.x, c.position.x}))));
    int x1 = std::min(dst.width - 1, int(std::ceil(std::max({a.position.x, b.position.x, c.position.x}))));
    int y0 = std::max(0, int(std::floor(std::min({a.position.y, b.position.y, c.position.y}))));
    int y1 = std::min(dst.height - 1, int(std::ceil(std::max({a.position.y, b.position.y, c.position.y}))));
    if (clip_) {
        x0 = std::max(x0, clip_->x);
        y0 = std::max(y0, clip_->y);
        // The bounds are inclusive, hence the -1: a clip at x = 10 with w = 5 ends at column 14.
        x1 = std::min(x1, clip_->x + clip_->w - 1);
        y1 = std::min(y1, clip_->y + clip_->h - 1);
    }
    // Each row only walks the columns near where the three edges cross it; the test below
    // still decides every pixel, so the picture is what a walk over the whole box gives.
    const Vec2* corners[3][2] = {{&b.position, &c.position}, {&c.position, &a.position}, {&a.position, &b.position}};
    const double inside = area > 0 ? 1.0 : -1.0;
    for (int y = y0; y <= y1; ++y) {
        double from = x0, to = x1;
        const double py = y + 0.5;
        for (const auto& edge : corners) {
            const double ex = double(edge[1]->x) - edge[0]->x, ey = double(edge[1]->y) - edge[0]->y;
            // Nearly level edges cross a row far from where rounding puts them: no narrowing.
            if (std::fabs(ey) < 1.0) continue;
            // inside * (ex * (py - y0) - ey * (px - x0)) >= 0, linear in px.
            const double at = edge[0]->x + ex * (py - edge[0]->y) / ey - 0.5;
            // The sign tells which side of the edge is inside, so the crossing limits the row from
            // the left or the right. The 2 spare columns absorb rounding: a left edge at x = 10
            // gives at = 9.5 and starts the walk at 7.
            if ((inside * -ey) > 0) from = std::max(from, std::floor(at) - 2.0);
            else to = std::min(to, std::ceil(at) + 2.0);
        }
        const int rowFrom = int(std::max<double>(from, x0)), rowTo = int(std::min<double>(to, x1));
        for (int x = rowFrom; x <= rowTo; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            // Weights of the three corners, summing to 1. A pixel is covered when its centre has
            // no negative weight, so centres lying on an edge count as inside.
            float w0 = cross(c.position - b.position, p - b.position) / area;
            float w1 = cross(a.position - c.position, p - c.position) / area;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            Color col = a.color * w0 + b.color * w1 + c.color * w2;
            if (tex) {
                Vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
                // Taking off the floor makes the texture repeat: u = -0.25 becomes 0.75, which is
                // column 6 of 8. The clamp catches a fraction that rounds up to 1.0, which would
                // index one past the last column.
                float fu = uv.x - std::floor(uv.x), fv = uv.y - std::floor(uv.y);
                int tx = std::clamp(int(fu * tex->width), 0, tex->width - 1);
                int ty = std::clamp(int(fv * tex->height), 0, tex->height - 1);
                const uint8_t* t = tex->pixel(tx, ty);
                col = col * Color::fromBytes(t[0], t[1], t[2], t[3]);
            }
            uint8_t* px = dst.pixel(x, y);
            Color d = Color::fromBytes(px[0], px[1], px[2], px[3]);
            Color out;
            if (blend_ == BlendMode::Additive) {
                // Adds light scaled by the source alpha and keeps the target's own alpha. 0.6 plus
                // 0.8 at alpha 0.5 gives 1.0; larger sums are clamped.
                out = Color{d.r + col.r * col.a, d.g + col.g * col.a, d.b + col.b * col.a, d.a}.clamped();
            } else {
                float ia = 1.0f - col.a;
                // Source over target: white at alpha 0.25 on black gives 0.25. Alpha builds up
                // too, so a clear render target gains coverage as it is drawn on.
                out = Color{col.r * col.a + d.r * ia, col.g * col.a + d.g * ia, col.b * col.a + d.b * ia,
                            col.a + d.a * ia};
            }
            // In place of setPixel: this runs for every pixel covered.
            px[0] = Color::toByte(out.r);
            px[1] = Color::toByte(out.g);
            px[2] = Color::toByte(out.b);
            px[3] = Color::toByte(out.a);
        }
    }
}

// Logged as two triangles, the quad a draw would need. The copy itself ignores clip and blend
// mode, and happens only between images of equal size.
void HeadlessRenderDevice::copyWhole(TextureId texture) {
    draws_.push_back({texture, target_, 2, BlendMode::Alpha});
    auto it = textures_.find(texture);
    if (!rasterize_ || it == textures_.end() || texture == target_) return;
    Image& dst = current();
    if (it->second.width == dst.width && it->second.height == dst.height) dst.rgba = it->second.rgba;
}

// The result has the size of `rect` even where it reaches outside the image; those parts stay
// clear. With x = -3 and w = 10, source columns 0 to 6 land in output columns 3 to 9.
Image HeadlessRenderDevice::readPixels(RectI rect) {
    const Image& src = current();
    Image out(std::max(rect.w, 0), std::max(rect.h, 0), Color::clear());
    // Whole rows at a time: a full-screen read-back (a blur's capture) stays cheap.
    const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + out.width, src.width);
    if (x1 <= x0) return out;
    for (int y = 0; y < out.height; ++y) {
        int sy = rect.y + y;
        if (sy < 0 || sy >= src.height) continue;
        std::memcpy(out.pixel(x0 - rect.x, y), src.pixel(x0, sy), static_cast<size_t>(x1 - x0) * 4);
    }
    return out;
}

}  // namespace engine
