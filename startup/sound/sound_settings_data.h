#pragma once
// The player's two sound switches in the preferences store ("isMusicEnabled",
// "isEffectsEnabled"; 1 on, 0 off, on when absent), applied to the listener volume when
// they change, and the mixer snapshot the menus move to.
#include <string>

namespace ardenfall {

class SoundSettingsData {
public:
    static bool IsMusicEnabled();
    static bool IsSoundEnabled();
    static void Load();
    static void SetMusicEnabled(bool value);
    static void SetEffectsEnabled(bool value);
    static void Save();
    static std::string GetAudioMixerSnapshotName();
    static void Reset();

private:
    static inline bool _isMusicEnabled = true;
    static inline bool _isEffectsEnabled = true;
    static inline bool _isLoaded = false;
};

}  // namespace ardenfall
