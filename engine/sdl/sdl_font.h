#pragma once
// TrueType fonts through SDL_ttf (TTC collections too): one opened face per pixel size,
// glyphs rendered white so the label's colour tints them.
#include <map>
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/render/font.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFont : public Font {
public:
    // Fails with a message naming the file when it is missing or not a font.
    static Result<std::unique_ptr<SdlFont>> open(const std::string& path);
    ~SdlFont() override;

    int lineHeight(int pixelSize) const override;
    GlyphMetrics metrics(char32_t codepoint, int pixelSize) const override;
    GlyphBitmap render(char32_t codepoint, int pixelSize, int outline) const override;

private:
    explicit SdlFont(std::string path) : path_(std::move(path)) {}
    TTF_Font* face(int pixelSize, int outline) const;

    std::string path_;
    mutable std::map<std::pair<int, int>, TTF_Font*> faces_;
    BoxFont fallback_;
};

// The game's default font (CJK-capable) or, when it cannot be opened, box glyphs; logs why.
std::unique_ptr<Font> openDefaultFont();
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace engine
