/*
 * Converts between keys and their text names through one table indexed by the key's number, so the
 * names must stand in the enum's order.
 */
#include "engine/input/key_code.h"

#include <array>

namespace engine {

namespace {

// A name left out here still compiles: later names shift down and the last entry is empty.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

}  // namespace

Key keyFromName(std::string_view name) {
    // Starts at 1, so "Unknown" ends at the fallback like an unmatched name.
    for (int i = 1; i < kKeyCount; ++i)
        if (kNames[size_t(i)] == name) return Key(i);
    return Key::Unknown;
}

std::string_view keyName(Key key) {
    int i = int(key);
    return i >= 0 && i < kKeyCount ? kNames[size_t(i)] : kNames[0];
}

}  // namespace engine
