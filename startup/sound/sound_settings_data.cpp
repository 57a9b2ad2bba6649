#include "startup/sound/sound_settings_data.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "startup/game_prefs.h"

namespace ardenfall {

namespace {

void setListenerVolume(float v) {
    if (auto* audio = engine::AudioSystem::current()) audio->setListenerVolume(v);
}

}  // namespace

void SoundSettingsData::Load() {
    if (_isLoaded) return;
    _isLoaded = true;
    if (auto* prefs = GamePrefs::store()) {
        _isMusicEnabled = prefs->getInt("isMusicEnabled", 1) == 1;
        _isEffectsEnabled = prefs->getInt("isEffectsEnabled", 1) == 1;
    }
}

bool SoundSettingsData::IsMusicEnabled() {
    Load();
    return _isMusicEnabled;
}

bool SoundSettingsData::IsSoundEnabled() {
    Load();
    return _isEffectsEnabled;
}

void SoundSettingsData::SetMusicEnabled(bool value) {
    setListenerVolume(value ? 1.0f : 0.0f);
    _isMusicEnabled = value;
    Save();
}

void SoundSettingsData::SetEffectsEnabled(bool value) {
    _isEffectsEnabled = value;
    setListenerVolume(value ? 1.0f : 0.0f);
    Save();
}

void SoundSettingsData::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setInt("isEffectsEnabled", _isEffectsEnabled ? 1 : 0);
    prefs->setInt("isMusicEnabled", _isMusicEnabled ? 1 : 0);
    if (auto saved = prefs->save(); !saved) engine::logger("sound")->warn("saving the sound switches failed: {}", saved.error());
}

std::string SoundSettingsData::GetAudioMixerSnapshotName() {
    Load();
    if (_isMusicEnabled && !_isEffectsEnabled) return "MusicWithNoEffects";
    if (!_isMusicEnabled && _isEffectsEnabled) return "EffectsWithNoMusic";
    return "MusicWithEffects";
}

void SoundSettingsData::Reset() {
    _isMusicEnabled = true;
    _isEffectsEnabled = true;
    _isLoaded = false;
}

}  // namespace ardenfall
