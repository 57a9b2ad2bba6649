/*
 * Measures and rasterises glyphs with SDL_ttf, opening font faces lazily and caching them in
 * faces_. open() is the way in: it starts the library if needed and proves the file usable. Glyphs
 * or faces that are unavailable go to fallback_, and openDefaultFont() drops to box glyphs when
 * the font file cannot be opened.
 */
#include "engine/sdl/sdl_font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "engine/core/log.h"

namespace engine {

Result<std::unique_ptr<SdlFont>> SdlFont::open(const std::string& path) {
    if (!TTF_WasInit() && TTF_Init() != 0) return fail(std::string("could not start the font engine: ") + TTF_GetError());
    std::unique_ptr<SdlFont> font(new SdlFont(path));
    // Opening one face now reports a bad path here rather than at the first label; the face stays
    // cached for size 16.
    if (!font->face(16, 0)) return fail("could not open font " + path + ": " + TTF_GetError());
    return font;
}

SdlFont::~SdlFont() {
    // Once the library has been shut down its faces can no longer be closed, so they are left
    // alone.
    if (!TTF_WasInit()) return;
    for (auto& [key, f] : faces_) TTF_CloseFont(f);
}

// Outline is part of the key because it is a setting on the face itself: sharing one face would
// make plain and outlined text disturb each other.
TTF_Font* SdlFont::face(int pixelSize, int outline) const {
    auto key = std::make_pair(pixelSize, outline);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), pixelSize, 0);
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null too, so the file is not tried again for every glyph.
    faces_[key] = f;
    return f;
}

int SdlFont::lineHeight(int pixelSize) const {
    TTF_Font* f = face(pixelSize, 0);
    return f ? TTF_FontLineSkip(f) : fallback_.lineHeight(pixelSize);
}

GlyphMetrics SdlFont::metrics(char32_t cp, int pixelSize) const {
    // Measured on the face without outline, so adding an outline does not change letter spacing.
    TTF_Font* f = face(pixelSize, 0);
    int minx, maxx, miny, maxy, advance = 0;
    if (!f || !TTF_GlyphIsProvided32(f, cp) || TTF_GlyphMetrics32(f, cp, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return fallback_.metrics(cp, pixelSize);
    return {advance};
}

GlyphBitmap SdlFont::render(char32_t cp, int pixelSize, int outline) const {
    GlyphBitmap g;
    TTF_Font* f = face(pixelSize, outline);
    if (!f || !TTF_GlyphIsProvided32(f, cp)) return fallback_.render(cp, pixelSize, outline);
    // A space has nothing to draw; its width comes from metrics(), and the image stays empty.
    if (cp == U' ') return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    // Fixes the byte order to R, G, B, A whatever format the library rendered in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return g;
    g.image = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may include padding beyond width * 4 bytes.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(g.image.pixel(0, y), static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // The outline extends the bitmap on every side; shifting it back by that amount lines it up
    // with the plain glyph, so outline 2 gives offsets of -2.
    g.offsetX = -outline;
    g.offsetY = -outline;
    return g;
}

std::unique_ptr<Font> openDefaultFont() {
    auto font = SdlFont::open(kDefaultFontPath);
    if (font) return std::move(font).value();
    logger("render")->error("{}; labels show box glyphs instead", font.error());
    return std::make_unique<BoxFont>();
}

}  // namespace engine
