/*
 * Turns UTF-8 text with optional markup into positioned glyphs. parseRichText() cuts the text into
 * runs of one style, using decodeUtf8() for the characters and applyTag() for the style stacks.
 * layoutText() then breaks the runs into lines by advance width, and only afterwards measures line
 * heights and assigns positions, because alignment needs the finished widths and the total height.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <charconv>

namespace engine {

// Malformed input never fails: a bad byte becomes U+FFFD and decoding resumes at the very next
// byte. E2 82 41 gives two replacement characters and then 'A'.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Number of continuation bytes announced by the lead byte, or -1 for a byte that cannot
        // start a character.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The added 1 lets a final ASCII byte through; a longer sequence must have its last byte
        // inside the string.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and 3 << 6 | 29
        // gives E9.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { bad = true; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

std::optional<Color> namedColor(std::string_view v) {
    if (v == "red") return Color{1, 0, 0, 1};
    if (v == "green") return Color{0, 1, 0, 1};
    if (v == "blue") return Color{0, 0, 1, 1};
    if (v == "white") return Color::white();
    if (v == "black") return Color::black();
    if (v == "yellow") return Color{1, 0.92f, 0.016f, 1};
    return parseHexColor(v);
}

// The base colour and size sit at the bottom of the stacks and are not popped, so back() is valid
// throughout parsing. Bold is a depth, so nested tags need as many closings.
struct MarkupState {
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0;
};

// Applies one tag; false when it is not markup we understand.
bool applyTag(std::string_view tag, MarkupState& st) {
    auto strip = [](std::string_view v) {
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        return v;
    };
    if (tag.starts_with("color=")) {
        auto c = namedColor(strip(tag.substr(6)));
        if (!c) return false;
        st.colors.push_back(*c);
        return true;
    }
    if (tag.starts_with("size=")) {
        std::string_view v = strip(tag.substr(5));
        int n = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // The whole value must be a number from 1 to 512; "12px" fails because parsing stops at
        // the 'p', and the tag then stays as text.
        if (ec != std::errc() || p != v.data() + v.size() || n <= 0 || n > 512) return false;
        st.sizes.push_back(n);
        return true;
    }
    if (tag == "b") { ++st.bold; return true; }
    if (tag == "/b") { st.bold = std::max(0, st.bold - 1); return true; }
    // A surplus closing tag is still accepted and vanishes from the text, but the base colour
    // remains.
    if (tag == "/color") { if (st.colors.size() > 1) st.colors.pop_back(); return true; }
    if (tag == "/size") { if (st.sizes.size() > 1) st.sizes.pop_back(); return true; }
    return false;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view utf8, int baseSize, Color baseColor, bool richText) {
    std::vector<TextRun> runs;
    MarkupState st;
    st.colors.push_back(baseColor);
    st.sizes.push_back(baseSize);
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        std::u32string text = decodeUtf8(piece);
        // Neighbouring pieces of equal style are joined, so tags without effect, as in
        // "a<b></b>c", still give one run.
        if (!runs.empty() && runs.back().size == st.sizes.back() && runs.back().color == st.colors.back() &&
            runs.back().bold == (st.bold > 0)) {
            runs.back().text += text;
        } else {
            runs.push_back({std::move(text), st.sizes.back(), st.colors.back(), st.bold > 0});
        }
    };
    if (!richText) {
        append(utf8);
        return runs;
    }
    size_t i = 0, literalStart = 0;
    while (i < utf8.size()) {
        if (utf8[i] == '<') {
            size_t close = utf8.find('>', i + 1);
            if (close != std::string_view::npos) {
                MarkupState before = st;
                std::string_view tag = utf8.substr(i + 1, close - i - 1);
                // The text before the tag is added first, while the stacks still hold its style.
                append(utf8.substr(literalStart, i - literalStart));
                if (applyTag(tag, st)) {
                    i = close + 1;
                    literalStart = i;
                    continue;
                }
                st = before;
                // Only the '<' is stepped over, so a tag inside the rejected stretch is still
                // found: in "a<x<b>c" the tag "x<b" fails, "<x" stays as text and "<b>" applies to
                // the 'c'.
                literalStart = i;  // keep the '<' as literal text
            }
        }
        ++i;
    }
    append(utf8.substr(literalStart));
    return runs;
}

TextLayout layoutText(const Font& font, std::string_view utf8, const TextStyle& style, Vec2 boxSize) {
    struct Item {
        char32_t cp;
        int size;
        Color color;
        int advance;
    };
    std::vector<std::vector<Item>> lines(1);
    std::vector<int> lineWidths(1, 0);
    // 0 turns wrapping off, which also happens when the box has no width.
    float maxWidth = style.wrap ? boxSize.x : 0;

    auto runs = parseRichText(utf8, style.size, style.color, style.richText);
    for (const TextRun& run : runs) {
        for (char32_t cp : run.text) {
            if (cp == U'\r') continue;
            if (cp == U'\n') {
                lines.emplace_back();
                lineWidths.push_back(0);
                continue;
            }
            // A tab is a blank four spaces wide (fonts have no glyph for it), kept even at a line's start.
            const bool tab = cp == U'\t';
            if (tab) cp = U' ';
            Item it{cp, run.size, run.color, font.metrics(cp, run.size).advance * (tab ? 4 : 1)};
            auto& line = lines.back();
            // Spaces never start a wrap and may hang past the edge. A line needs at least one item
            // before it can break, so a glyph wider than the box still gets placed.
            if (maxWidth > 0 && !line.empty() && lineWidths.back() + it.advance > maxWidth && cp != U' ') {
                // Break after the last space, or before a wide character, or (no chance) here.
                size_t breakAt = line.size();
                // With advances of 10 and a width of 50, the 'e' of "ab cde" would reach 60. The
                // search finds the space and sets breakAt to 3, so "cd" moves down, "ab" stays
                // with width 20, and the new line grows to 30 with the 'e'.
                for (size_t k = line.size(); k > 0; --k) {
                    if (line[k - 1].cp == U' ') { breakAt = k; break; }
                    if (isWideCodepoint(line[k - 1].cp) || (k < line.size() && isWideCodepoint(line[k].cp))) {
                        breakAt = k;
                        break;
                    }
                }
                // A wide character may itself start a line, so nothing before it has to move down.
                if (isWideCodepoint(cp)) breakAt = line.size();
                std::vector<Item> rest(line.begin() + static_cast<long>(breakAt), line.end());
                line.erase(line.begin() + static_cast<long>(breakAt), line.end());
                while (!line.empty() && line.back().cp == U' ') line.pop_back();
                int w = 0;
                for (auto& x : line) w += x.advance;
                // Measured again after the trailing spaces are trimmed, so they do not shift
                // centred or right-aligned lines.
                lineWidths.back() = w;
                int rw = 0;
                for (auto& x : rest) rw += x.advance;
                lines.push_back(std::move(rest));
                lineWidths.push_back(rw);
            }
            if (!tab && cp == U' ' && lines.back().empty() && lines.size() > 1 && maxWidth > 0) continue;  // no leading space after a wrap
            lines.back().push_back(it);
            lineWidths.back() += it.advance;
        }
    }

    TextLayout out;
    out.lineCount = static_cast<int>(lines.size());
    std::vector<int> heights;
    int total = 0, widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        // Starting from the style's own size gives empty lines a height and keeps lines of smaller
        // runs from shrinking below it.
        int h = font.lineHeight(style.size);
        for (auto& it : lines[l]) h = std::max(h, font.lineHeight(it.size));
        h = static_cast<int>(h * style.lineSpacing);
        heights.push_back(h);
        total += h;
        widest = std::max(widest, lineWidths[l]);
    }
    out.size = {float(widest), float(total)};
    float y = 0;
    // Text taller than the box gets a negative y and sticks out at both ends; nothing is cut off
    // here.
    if (style.verticalAlign == TextVerticalAlign::Middle) y = (boxSize.y - total) * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Bottom) y = boxSize.y - total;
    for (size_t l = 0; l < lines.size(); ++l) {
        // Without a box width, lines are aligned within the widest one.
        float width = boxSize.x > 0 ? boxSize.x : float(widest);
        float x = 0;
        if (style.align == TextAlign::Center) x = (width - lineWidths[l]) * 0.5f;
        if (style.align == TextAlign::Right) x = width - lineWidths[l];
        // Smaller runs sit on the line's baseline area: push them down by the height difference.
        for (auto& it : lines[l]) {
            // Uses the same truncation as the line height, so the tallest run drops by exactly 0.
            // With line heights 40 and 20 and a spacing of 1.5, the smaller run drops by 60 - 30 =
            // 30.
            float drop = float(heights[l] - static_cast<int>(font.lineHeight(it.size) * style.lineSpacing));
            out.glyphs.push_back({it.cp, it.size, it.color, {x, y + drop}, static_cast<int>(l)});
            x += it.advance;
        }
        y += heights[l];
    }
    return out;
}

}  // namespace engine
