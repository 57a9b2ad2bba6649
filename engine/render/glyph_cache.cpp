/*
 * Draws each glyph once into a shared atlas picture and turns laid-out text into textured quads,
 * one mesh per atlas used. A lookup that misses renders and packs the glyph in memory only; the
 * changed rows reach the device in a later upload. Building a text does both in that order. The
 * device must outlive the cache, which destroys its textures through it.
 */
#include "engine/render/glyph_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {

namespace {
// Relaxed ordering is enough because the number only has to be unique to each cache.
std::atomic<std::uint64_t> nextSerial{1};
}

GlyphCache::GlyphCache(RenderDevice& device, int atlasSize)
    : device_(device), atlasSize_(atlasSize), serial_(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

GlyphCache::~GlyphCache() {
    for (Atlas& a : atlases_)
        if (a.texture != kNoTexture) device_.destroyTexture(a.texture);
}

const GlyphCache::Entry& GlyphCache::glyph(const Font& font, char32_t cp, int size, int outline) {
    auto key = std::make_tuple(font.id(), cp, size, outline);
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;

    // The entry is stored even when the picture is empty or too large for an atlas, so the font is
    // not asked to render it again.
    Entry e;
    GlyphBitmap bmp = font.render(cp, size, outline);
    // The margin of 2 guarantees that a glyph passing here fits a fresh atlas, which is not
    // checked again after it is added.
    if (!bmp.image.empty() && bmp.image.width + 2 <= atlasSize_ && bmp.image.height + 2 <= atlasSize_) {
        int w = bmp.image.width, h = bmp.image.height;
        // Shelf packing with a pixel of padding so linear filtering never bleeds neighbours in.
        auto fits = [&](Atlas& a) {
            // A full row starts a new shelf below the tallest glyph so far: in a 512 atlas, x 500
            // with width 20 needs 521, so it wraps. The atlas changes even if the height test then
            // fails, which does no harm because only the last atlas is ever filled.
            if (a.shelfX + w + 1 > atlasSize_) {
                a.shelfY += a.shelfH + 1;
                a.shelfX = 0;
                a.shelfH = 0;
            }
            return a.shelfY + h + 1 <= atlasSize_;
        };
        if (atlases_.empty() || !fits(atlases_.back())) {
            atlases_.push_back({Image(atlasSize_, atlasSize_, Color::clear()), kNoTexture, 0, 0, 0, false, 0, 0});
        }
        Atlas& a = atlases_.back();
        for (int y = 0; y < h; ++y)
            std::memcpy(a.pixels.pixel(a.shelfX, a.shelfY + y), bmp.image.pixel(0, y), static_cast<size_t>(w) * 4);
        e.atlas = static_cast<int>(atlases_.size()) - 1;
        e.rect = {a.shelfX, a.shelfY, w, h};
        e.offsetX = bmp.offsetX;
        e.offsetY = bmp.offsetY;
        a.shelfX += w + 1;
        a.shelfH = std::max(a.shelfH, h);
        // Widens the range of changed rows to cover this glyph: rows 0 to 20 and then 21 to 40
        // become 0 to 40.
        a.dirtyFrom = a.dirty ? std::min(a.dirtyFrom, e.rect.y) : e.rect.y;
        a.dirtyTo = a.dirty ? std::max(a.dirtyTo, e.rect.y + h) : e.rect.y + h;
        a.dirty = true;
    }
    return entries_.emplace(key, e).first->second;
}

void GlyphCache::upload() {
    for (Atlas& a : atlases_) {
        if (!a.dirty) continue;
        // The first upload sends the whole atlas; later ones send only the changed rows at full
        // width.
        if (a.texture == kNoTexture) a.texture = device_.createTexture(a.pixels);
        else device_.updateTextureRect(a.texture, a.pixels, {0, a.dirtyFrom, atlasSize_, a.dirtyTo - a.dirtyFrom});
        a.dirty = false;
    }
}

std::vector<GlyphCache::TextMesh> GlyphCache::build(const Font& font, const TextLayout& layout, const TextStyle& style,
                                                    Vec2 origin) {
    std::vector<Mesh> perAtlas;
    auto quad = [&](const Entry& e, Vec2 pen, Color c) {
        if (e.atlas < 0) return;
        // Resize before taking the mesh reference, since growing the vector would invalidate it.
        if (perAtlas.size() <= static_cast<size_t>(e.atlas)) perAtlas.resize(static_cast<size_t>(e.atlas) + 1);
        Mesh& m = perAtlas[static_cast<size_t>(e.atlas)];
        float s = float(atlasSize_);
        Vec2 p{origin.x + pen.x + e.offsetX, origin.y + pen.y + e.offsetY};
        int b = static_cast<int>(m.vertices.size());
        float u0 = e.rect.x / s, v0 = e.rect.y / s, u1 = (e.rect.x + e.rect.w) / s, v1 = (e.rect.y + e.rect.h) / s;
        m.addVertex(p, c, {u0, v0});
        m.addVertex({p.x + e.rect.w, p.y}, c, {u1, v0});
        m.addVertex({p.x + e.rect.w, p.y + e.rect.h}, c, {u1, v1});
        m.addVertex({p.x, p.y + e.rect.h}, c, {u0, v1});
        m.addTriangle(b, b + 1, b + 2);
        m.addTriangle(b, b + 2, b + 3);
    };
    // Outlines are added before the fills, so within one mesh no outline covers a neighbour's
    // fill. Their alpha is scaled by the glyph's, so they fade together: 0.5 and 0.5 give 0.25.
    if (style.outline > 0) {
        for (const PlacedGlyph& g : layout.glyphs)
            quad(glyph(font, g.codepoint, g.size, style.outline), g.pen,
                 style.outlineColor.withAlpha(style.outlineColor.a * g.color.a));
    }
    for (const PlacedGlyph& g : layout.glyphs) quad(glyph(font, g.codepoint, g.size, 0), g.pen, g.color);
    // Must follow the lookups above and precede the texture reads below, as a new atlas has no
    // texture until it is uploaded.
    upload();
    std::vector<TextMesh> out;
    for (size_t i = 0; i < perAtlas.size(); ++i)
        if (!perAtlas[i].indices.empty()) out.push_back({atlases_[i].texture, std::move(perAtlas[i])});
    return out;
}

}  // namespace engine
