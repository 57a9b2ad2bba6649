#pragma once
// Glyph pictures packed into atlas textures on the device, rendered once per (font,
// character, size, outline) and reused by every label. Turns a layout into textured quads.
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/mesh.h"
#include "engine/render/render_device.h"
#include "engine/render/text_layout.h"

namespace engine {

class GlyphCache {
public:
    explicit GlyphCache(RenderDevice& device, int atlasSize = 1024);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    struct Entry {
        int atlas = -1;  // -1: nothing to draw (space)
        RectI rect;
        int offsetX = 0, offsetY = 0;
    };
    const Entry& glyph(const Font& font, char32_t cp, int size, int outline);

    // Quads for a layout, placed at `origin` (top-left, pixels). One mesh per atlas page;
    // outlines come first so the fill covers them. Uploads new glyphs before returning.
    struct TextMesh {
        TextureId texture;
        Mesh mesh;
    };
    std::vector<TextMesh> build(const Font& font, const TextLayout& layout, const TextStyle& style, Vec2 origin);

    int atlasCount() const { return static_cast<int>(atlases_.size()); }
    size_t glyphCount() const { return entries_.size(); }
    void upload();
    // Unique to this cache for the life of the program: quads built by one cache stay valid
    // with it (its pages are never moved or dropped), never with another at the same address.
    std::uint64_t serial() const { return serial_; }

private:
    struct Atlas {
        Image pixels;
        TextureId texture = kNoTexture;
        int shelfX = 0, shelfY = 0, shelfH = 0;
        bool dirty = false;
        // The rows new glyphs went into since the last upload: only they are sent.
        int dirtyFrom = 0, dirtyTo = 0;
    };
    RenderDevice& device_;
    int atlasSize_;
    std::uint64_t serial_;
    std::vector<Atlas> atlases_;
    std::map<std::tuple<int, char32_t, int, int>, Entry> entries_;
};

}  // namespace engine
