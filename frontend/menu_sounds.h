#pragma once
// The two interface sounds of the small screens: a tap that does something, and a tap on
// something that is not open. Tests may listen in through `played`.
#include <functional>
#include <string>

namespace ardenfall::menu_sounds {

inline constexpr const char* kButton = "BUTTON_Spring_Press_mono";
inline constexpr const char* kError = "Error";

// Unset: the sound manager plays the clip (nothing without one).
inline std::function<void(const std::string&)> played;

void Play(const std::string& sound);
inline void PlayButton() { Play(kButton); }
inline void PlayError() { Play(kError); }

}  // namespace ardenfall::menu_sounds
