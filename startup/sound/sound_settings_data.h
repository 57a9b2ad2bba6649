#pragma once
// The player's two sound switches in the preferences store ("isMusicEnabled",
// "isEffectsEnabled"; 1 on, 0 off, on when absent) and the mixer snapshot that puts them
// into effect. Music and effects sound through separate mixer groups ("Music" and the
// effect groups), so each switch silences only its own; the listener volume is left alone.
#include <string>

namespace ardenfall {

class SoundSettingsData {
public:
    // The mixer layout: its groups and one snapshot per pair of switches.
    static constexpr const char* kMixerAddress = "Assets/Audio/mixer.json";

    static bool IsMusicEnabled();
    static bool IsSoundEnabled();
    static void Load();
    // Each setter stores its switch, keeps the other as stored, and applies both at once.
    static void SetMusicEnabled(bool value);
    static void SetEffectsEnabled(bool value);
    static void Save();
    static std::string GetAudioMixerSnapshotName();
    // Moves the current mixer to the switches' snapshot over `seconds` (0: at once).
    static void Apply(float seconds = 0.0f);
    // At start, before anything sounds: gives the current audio system the game's mixer
    // layout from the catalog (when it lacks it) and applies the stored switches.
    static void ApplyAtStart();
    static void Reset();

private:
    static inline bool _isMusicEnabled = true;
    static inline bool _isEffectsEnabled = true;
    static inline bool _isLoaded = false;
};

}  // namespace ardenfall
