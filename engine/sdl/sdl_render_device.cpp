/*
 * Draws triangles, textures and off-screen targets on an SDL_Renderer, handing out ids that map to
 * SDL textures. drawGeometry converts vertices to SDL's layout and passes them either straight to
 * submit or, on the software renderer, to drawSoftware. That one sorts triangles into batches for
 * SDL, opaque rows filled as rects, and translucent rows blended by blendSpans, keeping the order
 * in which they came. The current target and blend mode are state shared by the drawing calls, and
 * the scratch vectors are reused between them.
 */
#include "engine/sdl/sdl_render_device.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/log.h"

namespace engine {

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // If the query fails, software_ stays false and drawing takes the plain SDL_RenderGeometry
    // path.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    shortcuts_ = software_;
}

// The renderer must still exist here: destroying an SDL renderer frees its textures too, and these
// calls would then touch freed memory.
SdlRenderDevice::~SdlRenderDevice() {
    if (colorRow_) SDL_DestroyTexture(colorRow_);
    for (auto& [id, tex] : textures_) SDL_DestroyTexture(tex);
}

// An id that is not in the map gives null, which SDL reads as no texture when drawing and as the
// window when choosing a target.
SDL_Texture* SdlRenderDevice::find(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

Vec2 SdlRenderDevice::targetSize() const {
    if (SDL_Texture* t = find(target_)) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return {float(w), float(h)};
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {float(w), float(h)};
}

TextureId SdlRenderDevice::createTexture(const Image& pixels) {
    // SDL refuses a zero size, so an empty image gets a texture of at least 1 x 1 with nothing
    // uploaded.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         std::max(pixels.width, 1), std::max(pixels.height, 1));
    if (!tex) {
        logger("render")->error("could not create a {}x{} texture: {}", pixels.width, pixels.height, SDL_GetError());
        return kNoTexture;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (!pixels.empty()) SDL_UpdateTexture(tex, nullptr, pixels.rgba.data(), pixels.width * 4);
    TextureId id = nextId_++;
    textures_[id] = tex;
    return id;
}

void SdlRenderDevice::updateTexture(TextureId texture, const Image& pixels) {
    SDL_Texture* tex = find(texture);
    if (!tex || pixels.empty()) return;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    // An SDL texture cannot change size, so a new one has to replace it.
    if (w != pixels.width || h != pixels.height) {
        SDL_DestroyTexture(tex);
        textures_.erase(texture);
        // Resizing texture 4 while nextId_ is 9 creates the new one as 9, files it under 4 and
        // erases 9; the next texture gets 10.
        TextureId fresh = createTexture(pixels);
        // Keep the caller's id: move the new texture under it.
        textures_[texture] = textures_[fresh];
        textures_.erase(fresh);
        return;
    }
    SDL_UpdateTexture(tex, nullptr, pixels.rgba.data(), pixels.width * 4);
}

// `pixels` is the whole picture, not just the patch; `rect` says which part of it changed. The
// rect {-5, 10, 20, 20} on a 100 x 100 texture is cut to x 0..15 and y 10..30.
void SdlRenderDevice::updateTextureRect(TextureId texture, const Image& pixels, RectI rect) {
    SDL_Texture* tex = find(texture);
    if (!tex || pixels.empty()) return;
    int w = 0, h = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.w, w), y1 = std::min(rect.y + rect.h, h);
    // Checked before the empty-rect test, so a change of size is carried out even when the rect
    // lies outside.
    if (w != pixels.width || h != pixels.height) {
        updateTexture(texture, pixels);
        return;
    }
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    // The pointer starts at the patch's first pixel, while the pitch is still that of the full
    // image, so each step lands one picture row further down.
    SDL_UpdateTexture(tex, &r, pixels.pixel(x0, y0), pixels.width * 4);
}

TextureLoad SdlRenderDevice::loadTexture(const std::string& path) {
    TextureLoad result;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba) {
        // IMG_GetError is SDL_GetError under another name, so the message covers a failed
        // conversion as well as a failed load.
        result.error = "could not load image " + path + ": " + IMG_GetError();
        logger("render")->error("{}", result.error);
        // The caller still gets something to draw, while `ok` stays unset and `error` tells why.
        result.texture = createTexture(placeholderImage());
        return result;
    }
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(img.pixel(0, y), static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    result.texture = createTexture(img);
    result.ok = result.texture != kNoTexture;
    return result;
}

Vec2 SdlRenderDevice::textureSize(TextureId texture) const {
    SDL_Texture* t = find(texture);
    if (!t) return {};
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return {float(w), float(h)};
}

void SdlRenderDevice::destroyTexture(TextureId texture) {
    SDL_Texture* t = find(texture);
    if (!t) return;
    // Unbinds the texture first, so that target_ does not go on naming a destroyed one.
    if (texture == target_) setRenderTarget(kNoTexture);
    SDL_DestroyTexture(t);
    textures_.erase(texture);
}

TextureId SdlRenderDevice::createRenderTarget(int width, int height) {
    return addTarget(SDL_PIXELFORMAT_RGBA32, width, height);
}

TextureId SdlRenderDevice::addTarget(unsigned format, int width, int height) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, std::max(width, 1), std::max(height, 1));
    if (!tex) {
        logger("render")->error("could not create a {}x{} render target: {}", width, height, SDL_GetError());
        return kNoTexture;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    TextureId id = nextId_++;
    textures_[id] = tex;
    return id;
}

void SdlRenderDevice::setRenderTarget(TextureId target) {
    SDL_Texture* t = find(target);
    SDL_SetRenderTarget(renderer_, t);
    // An unknown id selects the window, and target_ records kNoTexture to match what SDL is really
    // drawing to.
    target_ = t ? target : kNoTexture;
}

void SdlRenderDevice::clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::setClip(std::optional<RectI> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(clip->w, 0), std::max(clip->h, 0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::submit(SDL_Texture* tex, const SDL_Vertex* vertices, int count, const int* indices,
                             int indexCount, bool opaque) {
    SDL_BlendMode mode = opaque                            ? SDL_BLENDMODE_NONE
                         : blend_ == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                                         : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    // It is set on each call because other drawing here, such as flushSpans and copyWhole, leaves
    // different modes behind.
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    else SDL_SetRenderDrawBlendMode(renderer_, mode);
    if (SDL_RenderGeometry(renderer_, tex, vertices, count, indices, indexCount) != 0) {
        // A failing draw would probably fail again every frame, so the error is logged once per
        // process.
        static bool reported = false;
        if (!reported) logger("render")->error("SDL_RenderGeometry failed: {}", SDL_GetError());
        reported = true;
    }
}

namespace {

// SDL_SW_FillTriangle works in whole pixels shifted one bit, samples pixel centres and
// fills by the top-left rule; `appendSpans` gives the same pixels as rows of rects, so a
// long thin triangle costs its pixels rather than a walk over all of its bounding box.
constexpr int kFixedBits = 1;

struct FixedPoint {
    long long x, y;
};

// Twice the signed area of a, b and the point; the sign tells on which side of the edge the point
// lies. With y growing downwards, (0,0), (4,0), (0,4) gives +16, which is clockwise.
long long cross(const FixedPoint& a, const FixedPoint& b, long long cx, long long cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Decides which triangle owns a pixel centre lying exactly on an edge, so two triangles sharing
// that edge neither both fill it nor both skip it.
bool isTopLeft(const FixedPoint& a, const FixedPoint& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// C++ division rounds towards zero, which is wrong for negative values here: -1 / 16 would give 0
// and keep one column too many, where the floor is -1.
long long floorDiv(long long n, long long d) {
    long long q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

FixedPoint toFixed(const SDL_FPoint& p) {
    // The cast drops the fraction first, so 3.7 becomes 3 and is stored as 6. The extra bit lets a
    // pixel centre, half a pixel in, be a whole number.
    return {static_cast<long long>(static_cast<int>(p.x)) << kFixedBits,
            static_cast<long long>(static_cast<int>(p.y)) << kFixedBits};
}

// For each row, the three edge tests are solved for the columns that pass, and what remains
// becomes one rect. For (0,0), (4,0), (0,4) the rows are 3, 2, 1 and 0 pixels wide, since centres
// on the slanted edge are left out. Rects are clipped to width and height and added to `out`,
// which is not cleared.
void appendSpans(const SDL_Vertex& v0, const SDL_Vertex& v1, const SDL_Vertex& v2, int width, int height,
                 std::vector<SDL_Rect>& out) {
    const FixedPoint d[3] = {toFixed(v0.position), toFixed(v1.position), toFixed(v2.position)};
    const long long area = cross(d[0], d[1], d[2].x, d[2].y);
    // With no area there is no inside, and no winding to base the tests on.
    if (area == 0) return;
    const bool clockwise = area > 0;
    // Multiplying by the sign makes inside positive for both windings.
    const long long sign = clockwise ? 1 : -1;
    // Edge i is opposite corner i, as SDL numbers its barycentric weights.
    const FixedPoint* edges[3][2] = {{&d[1], &d[2]}, {&d[2], &d[0]}, {&d[0], &d[1]}};
    long long bias[3];
    // The weights are integers, so a bias of -1 turns `>= 0` into `> 0` on edges that do not own
    // their pixels.
    for (int i = 0; i < 3; ++i) bias[i] = isTopLeft(*edges[i][0], *edges[i][1], clockwise) ? 0 : -1;
    const long long minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const long long minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    const long long colFrom = std::max(0LL, minX >> kFixedBits);
    // The end is exclusive: corners at x 2 and 10 cover columns 2 to 9.
    const long long colTo = std::min<long long>(width, (minX >> kFixedBits) + ((maxX - minX) >> kFixedBits));
    const long long rowFrom = std::max(0LL, minY >> kFixedBits);
    const long long rowTo = std::min<long long>(height, (minY >> kFixedBits) + ((maxY - minY) >> kFixedBits));
    constexpr long long kStep = 1LL << kFixedBits, kHalf = kStep / 2;
    for (long long row = rowFrom; row < rowTo; ++row) {
        // The centre of the row in half pixels: row 3 gives 7, which is 3.5 pixels.
        const long long py = (row << kFixedBits) + kHalf;
        long long from = colFrom, to = colTo;  // [from, to)
        for (int i = 0; i < 3 && from < to; ++i) {
            const FixedPoint &a = *edges[i][0], &b = *edges[i][1];
            // sign * w(col) + bias >= 0, with w linear in the column: f + e * col >= 0.
            const long long e = sign * -(b.y - a.y) * kStep;
            // The value at the centre of column 0; each further column adds `e`.
            const long long f = sign * cross(a, b, kHalf, py) + bias[i];
            // A horizontal edge gives the same answer for the whole row, so the row is either
            // untouched or emptied.
            if (e == 0) {
                if (f < 0) from = to;
            } else if (e > 0) {
                // The smallest column that passes is -f / e rounded up. With f = -7 and e = 4 that
                // is 2: column 1 gives -3, column 2 gives 1.
                from = std::max(from, -floorDiv(f, e));
            } else {
                // The largest passing column plus one. With f = 7 and e = -4 the end is 2: column
                // 1 gives 3, column 2 gives -1.
                to = std::min(to, floorDiv(f, -e) + 1);
            }
        }
        if (from < to) out.push_back(SDL_Rect{int(from), int(row), int(to - from), 1});
    }
}

// Positions the span code can turn into whole pixels without overflow.
bool inIntRange(float minX, float maxX, float minY, float maxY) {
    // Casting a float beyond int's range is undefined. Below this limit doubled coordinates differ
    // by less than 4 million, so their products, around 1.6e13, fit easily in a long long.
    constexpr float kLimit = 1.0e6f;
    return minX > -kLimit && minY > -kLimit && maxX < kLimit && maxY < kLimit;
}

bool sameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Half of an axis-aligned rectangle: SDL may pair it with its neighbour into a rect fill,
// so it stays with SDL.
bool hasAxisAlignedCorner(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const SDL_FPoint* p[3] = {&a.position, &b.position, &c.position};
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint &o = *p[i], &u = *p[(i + 1) % 3], &w = *p[(i + 2) % 3];
        // A corner counts when it shares x with one of the other two points and y with the other,
        // as (0,0) does with (10,0) and (0,10). The comparison is exact.
        if ((o.x == u.x && o.y == w.y) || (o.y == u.y && o.x == w.x)) return true;
    }
    return false;
}

}  // namespace

// Walks the triangles in order and keeps at most one pending batch, either a run of indices for
// SDL or opaque rows of one colour. Whatever is pending is drawn before a triangle of another kind
// is taken, because later triangles must land on top of earlier ones.
void SdlRenderDevice::drawSoftware(SDL_Texture* tex, const SDL_Vertex* sv, int count, std::span<const int> indices) {
    const Vec2 size = targetSize();
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    // Opaque here means the result replaces what is below, exactly as blending at full alpha would.
    const bool mayBeOpaque = !tex && blend_ == BlendMode::Alpha;
    // Rows are worked out in target pixels, and a render scale would stretch the rects, so any
    // other scale leaves the work to SDL.
    const bool spansAllowed = mayBeOpaque && scaleX == 1.0f && scaleY == 1.0f;
    runScratch_.clear();
    spanScratch_.clear();
    bool runOpaque = false;
    SDL_Color spanColor{};
    auto flushRun = [&] {
        if (runScratch_.empty()) return;
        submit(tex, sv, count, runScratch_.data(), static_cast<int>(runScratch_.size()), runOpaque);
        runScratch_.clear();
    };
    auto flushSpans = [&] {
        if (spanScratch_.empty()) return;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, spanColor.r, spanColor.g, spanColor.b, spanColor.a);
        SDL_RenderFillRects(renderer_, spanScratch_.data(), static_cast<int>(spanScratch_.size()));
        spanScratch_.clear();
    };
    // Left-over indices that do not make a full triangle are ignored: 8 indices draw 2 triangles.
    const size_t n = indices.size() - indices.size() % 3;
    for (size_t t = 0; t < n; t += 3) {
        const int* tri = indices.data() + t;
        const SDL_Vertex &a = sv[tri[0]], &b = sv[tri[1]], &c = sv[tri[2]];
        const float minX = std::min({a.position.x, b.position.x, c.position.x});
        const float maxX = std::max({a.position.x, b.position.x, c.position.x});
        const float minY = std::min({a.position.y, b.position.y, c.position.y});
        const float maxY = std::max({a.position.y, b.position.y, c.position.y});
        // The margin of one pixel keeps triangles that only just touch the border.
        if (maxX < -1.0f || maxY < -1.0f || minX > size.x + 1.0f || minY > size.y + 1.0f) continue;
        // If all three corners have full alpha, so does every colour interpolated between them.
        const bool opaque = mayBeOpaque && a.color.a == 255 && b.color.a == 255 && c.color.a == 255;
        // A row of span costs about as much as a few dozen pixels of SDL's walk over the box.
        const float boxArea = (std::min(maxX, size.x) - std::max(minX, 0.0f)) * (std::min(maxY, size.y) - std::max(minY, 0.0f));
        // A rect has a single colour, so the corners must match. A box of 200 x 100 qualifies by
        // size; one of 6 x 100 has the area but is too narrow and goes to SDL.
        if (opaque && spansAllowed && boxArea > kSpanMinBoxArea && maxX - minX > kSpanMinWidth && inIntRange(minX, maxX, minY, maxY) && sameColor(a.color, b.color) &&
            sameColor(a.color, c.color) && !hasAxisAlignedCorner(a, b, c)) {
            flushRun();
            // Waiting rows are filled with spanColor, so they must be drawn before it changes.
            if (!sameColor(spanColor, a.color)) flushSpans();
            spanColor = a.color;
            appendSpans(a, b, c, int(size.x), int(size.y), spanScratch_);
            continue;
        }
        // A large translucent one: SDL would fill a scratch surface the size of its box and
        // blend all of it; its rows blended from a row of its colour give the same pixels.
        if (!opaque && mayBeOpaque && spansAllowed && a.color.a > 0 && boxArea > kBlendSpanMinBoxArea &&
            inIntRange(minX, maxX, minY, maxY) && sameColor(a.color, b.color) && sameColor(a.color, c.color) &&
            !hasAxisAlignedCorner(a, b, c)) {
            // blendSpans draws at once, so both kinds of pending work have to be on the target
            // before it runs.
            flushRun();
            flushSpans();
            blendSpans(a, b, c, size);
            continue;
        }
        flushSpans();
        // A run is submitted with one blend mode, so it ends where opaque and translucent
        // triangles meet. With a texture or additive blending the flag stays false and nothing is
        // split here.
        if (opaque != runOpaque) flushRun();
        runOpaque = opaque;
        runScratch_.insert(runScratch_.end(), tri, tri + 3);
    }
    flushRun();
    flushSpans();
}

// Expects one colour at all three corners and reads it from `a`. Finds the triangle's rows,
// readies a one-pixel-high texture of that colour, then copies a piece of it over each row with
// blending.
void SdlRenderDevice::blendSpans(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, Vec2 size) {
    blendScratch_.clear();
    appendSpans(a, b, c, int(size.x), int(size.y), blendScratch_);
    if (blendScratch_.empty()) return;
    // SDL blends a translucent triangle from a surface of the target's format, or ARGB8888
    // when the target has no alpha: the row is made in that format so the same blitter runs.
    Uint32 target = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* t = find(target_)) SDL_QueryTexture(t, &target, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) target = SDL_GetWindowPixelFormat(window);
    const Uint32 format = SDL_ISPIXELFORMAT_ALPHA(target) ? target : Uint32{SDL_PIXELFORMAT_ARGB8888};
    const int width = std::max(1, int(size.x));
    const SDL_Color& color = a.color;
    // The row is kept between calls and remade only for another format or a wider target, so one
    // made at 1920 also serves a 1280 target. Spans are clipped to the target's width and
    // therefore fit in it.
    if (!colorRow_ || colorRowFormat_ != format || colorRowWidth_ < width) {
        if (colorRow_) SDL_DestroyTexture(colorRow_);
        colorRow_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, width, 1);
        colorRowFormat_ = format;
        colorRowWidth_ = width;
        // A new texture has no defined contents, so the colour must be uploaded even if it equals
        // the last one.
        colorRowFilled_ = false;
        if (!colorRow_) return;
        SDL_SetTextureBlendMode(colorRow_, SDL_BLENDMODE_BLEND);
    }
    const unsigned char want[4] = {color.r, color.g, color.b, color.a};
    // Triangles that repeat the last colour skip the upload.
    if (!colorRowFilled_ || std::memcmp(colorRowColor_, want, 4) != 0) {
        SDL_PixelFormat* mapping = SDL_AllocFormat(format);
        if (!mapping) return;
        const Uint32 pixel = SDL_MapRGBA(mapping, color.r, color.g, color.b, color.a);
        SDL_FreeFormat(mapping);
        rowScratch_.assign(static_cast<size_t>(colorRowWidth_), pixel);
        SDL_UpdateTexture(colorRow_, nullptr, rowScratch_.data(), colorRowWidth_ * 4);
        std::memcpy(colorRowColor_, want, 4);
        colorRowFilled_ = true;
    }
    for (const SDL_Rect& span : blendScratch_) {
        // Source and destination have the same size, so nothing is scaled; any stretch of the row
        // would do, as it is all one colour.
        const SDL_Rect from{0, 0, span.w, 1};
        SDL_RenderCopy(renderer_, colorRow_, &from, &span);
    }
}

void SdlRenderDevice::drawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
    if (vertices.empty() || indices.empty()) return;
    static_assert(sizeof(SDL_Vertex) % alignof(SDL_Vertex) == 0);
    // Held as bytes because the header only declares SDL_Vertex; the buffer keeps its capacity for
    // later draws.
    vertexScratch_.resize(vertices.size() * sizeof(SDL_Vertex));
    auto* sv = reinterpret_cast<SDL_Vertex*>(vertexScratch_.data());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sv[i].position = {v.position.x, v.position.y};
        sv[i].color = {Color::toByte(v.color.r), Color::toByte(v.color.g), Color::toByte(v.color.b),
                       Color::toByte(v.color.a)};
        sv[i].tex_coord = {v.uv.x, v.uv.y};
    }
    SDL_Texture* tex = find(texture);
    const int count = static_cast<int>(vertices.size());
    if (shortcuts_) drawSoftware(tex, sv, count, indices);
    else submit(tex, sv, count, indices.data(), static_cast<int>(indices.size()), false);
}

// Asks software_ and not shortcuts_, so switching the shortcuts off does not change the answer.
bool SdlRenderDevice::keepsBackdrops() const {
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    return software_ && scaleX == 1.0f && scaleY == 1.0f;
}

// Call this while the target to be copied is still selected, since the format is read from it, or
// from the window when none is.
TextureId SdlRenderDevice::createBackdropTarget(int width, int height) {
    // The current target's own format: blending into it then picks the same blitter, and
    // the copy back is a plain row copy.
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* t = find(target_)) SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) format = SDL_GetWindowPixelFormat(window);
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_RGBA32;
    return addTarget(format, width, height);
}

void SdlRenderDevice::copyWhole(TextureId texture) {
    SDL_Texture* t = find(texture);
    // A texture cannot be copied onto itself while it is the target.
    if (!t || texture == target_) return;
    // Pixels are replaced, alpha included. The mode stays on the texture afterwards, which is
    // harmless to drawGeometry because submit sets its own.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    if (SDL_RenderCopy(renderer_, t, nullptr, nullptr) != 0)
        logger("render")->error("copying a kept picture failed: {}", SDL_GetError());
}

// Reads from the current target, so select it first, and read the window before present(), after
// which SDL no longer defines the back buffer's contents. A negative size counts as 0 and gives an
// empty image.
Image SdlRenderDevice::readPixels(RectI rect) {
    Image out(std::max(rect.w, 0), std::max(rect.h, 0));
    if (out.empty()) return out;
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), rect.w * 4) != 0)
        logger("render")->error("reading back pixels failed: {}", SDL_GetError());
    return out;
}

void SdlRenderDevice::present() { SDL_RenderPresent(renderer_); }

}  // namespace engine
