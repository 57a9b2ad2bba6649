#pragma once
// Keys the game reads, named as the game names them. Backends map their own codes onto
// these; anything else arrives as Key::Unknown and is ignored.
#include <cstdint>
#include <string_view>

namespace engine {

enum class Key : uint16_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

constexpr int kKeyCount = int(Key::Count);

// The device back button arrives as Escape, as on the platforms the game came from.
constexpr Key kBackKey = Key::Escape;

// "A", "Alpha1", "Space", "F11" ...; Unknown for names that are not keys.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };
constexpr int kMouseButtonCount = 3;

}  // namespace engine
