#pragma once
// Lays a label out: rich-text markup (<color=#rrggbb[aa]>, <size=N>, <b>, their closing
// tags), word wrapping (CJK text may break between any two characters), and horizontal
// and vertical alignment inside a box. Pixel units, y down, origin at the box's top-left.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/font.h"
#include "engine/render/vec2.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    int size = 24;
    Color color = Color::white();
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    bool wrap = true;
    bool richText = true;
    int outline = 0;  // pixels; 0 = none
    Color outlineColor = Color::black();
    float lineSpacing = 1.0f;
    bool operator==(const TextStyle&) const = default;
};

// A run of text with one size and colour, after markup.
struct TextRun {
    std::u32string text;
    int size = 24;
    Color color;
    bool bold = false;
};

// Splits markup into runs. Unknown or malformed tags stay as literal text, so a stray
// '<' in a player name shows as typed.
std::vector<TextRun> parseRichText(std::string_view utf8, int baseSize, Color baseColor, bool richText = true);

std::u32string decodeUtf8(std::string_view utf8);

struct PlacedGlyph {
    char32_t codepoint;
    int size;
    Color color;
    Vec2 pen;  // pen position: x, and y of the line's top
    int line;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    int lineCount = 0;
    Vec2 size;  // extent of the laid-out text
};

// Lays `utf8` out in a box of `boxSize` pixels (width 0 = no wrapping limit).
TextLayout layoutText(const Font& font, std::string_view utf8, const TextStyle& style, Vec2 boxSize);

}  // namespace engine
