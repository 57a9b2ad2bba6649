/*
 * Turns hex text into colours and samples gradients by blending between neighbouring keys.
 */
#include "engine/render/color.h"

namespace engine {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> parseHexColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Alpha stays 255 unless the text has eight digits.
    uint8_t bytes[4] = {0, 0, 0, 255};
    if (text.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            int d = hexDigit(text[i]);
            if (d < 0) return std::nullopt;
            // Multiplying by 17 repeats the digit, so 8 becomes 0x88 (136) and f becomes 255.
            bytes[i] = static_cast<uint8_t>(d * 17);
        }
    } else if (text.size() == 6 || text.size() == 8) {
        for (size_t i = 0; i < text.size() / 2; ++i) {
            int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
        }
    } else {
        return std::nullopt;
    }
    return Color::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Keys must be in ascending time, at most four of them. Where two share a time, exactly that t
// gives the earlier colour and a later t blends from the second, which makes a hard step.
Color Gradient::evaluate(float t) const {
    if (count <= 0) return Color::white();
    if (t <= keys[0].time) return keys[0].color;
    for (int i = 1; i < count; ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return lerp(keys[i - 1].color, keys[i].color, f);
        }
    }
    return keys[count - 1].color;
}

}  // namespace engine
