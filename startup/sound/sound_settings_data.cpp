/*
 * Keeps two on/off switches in static memory, backed by the preferences store, and maps the pair
 * to one of four mixer snapshots. Readers and setters load the stored values on first use; a
 * setter then saves both and moves the mixer. ApplyAtStart first makes sure that the mixer has the
 * snapshots, installing a layout from the catalog if needed, and then applies the switches the
 * same way.
 */
#include "startup/sound/sound_settings_data.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/catalog/asset_catalog.h"
#include "platform/prefs/game_prefs.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {

std::shared_ptr<spdlog::logger> log() { return engine::logger("sound"); }

}  // namespace

// Reads the store once; later calls return at once until Reset. Without a store both switches stay
// on.
void SoundSettingsData::Load() {
    if (_isLoaded) return;
    _isLoaded = true;
    if (auto* prefs = GamePrefs::store()) {
        // Only a stored 1 means on: 0, 2 or -1 all read as off.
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
    Load();  // Save writes both switches: the other one must be the stored one
    _isMusicEnabled = value;
    Save();
    Apply();
}

void SoundSettingsData::SetEffectsEnabled(bool value) {
    Load();
    _isEffectsEnabled = value;
    Save();
    Apply();
}

// Writes what is in memory, so Load must have run first, as the setters ensure. Without a store
// the change lasts only as long as the process.
void SoundSettingsData::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setInt("isEffectsEnabled", _isEffectsEnabled ? 1 : 0);
    prefs->setInt("isMusicEnabled", _isMusicEnabled ? 1 : 0);
    if (auto saved = prefs->save(); !saved) log()->warn("saving the sound switches failed: {}", saved.error());
}

// Music on with effects off gives "MusicWithNoEffects". The four names must match the snapshots of
// the mixer layout letter for letter.
std::string SoundSettingsData::GetAudioMixerSnapshotName() {
    Load();
    if (_isMusicEnabled) return _isEffectsEnabled ? "MusicWithEffects" : "MusicWithNoEffects";
    return _isEffectsEnabled ? "EffectsWithNoMusic" : "NoMusicNoEffects";
}

void SoundSettingsData::Apply(float seconds) {
    auto* mixer = engine::AudioMixer::current();
    if (!mixer) return;
    const std::string snapshot = GetAudioMixerSnapshotName();
    if (!mixer->transitionTo(snapshot, seconds)) log()->warn("the mixer has no snapshot \"{}\"", snapshot);
}

void SoundSettingsData::ApplyAtStart() {
    auto* audio = engine::AudioSystem::current();
    if (!audio) return;
    // One snapshot name stands for the whole layout: a mixer that has it is kept and nothing is
    // loaded.
    if (!audio->mixer().hasSnapshot(GetAudioMixerSnapshotName())) {
        auto* catalog = AA::Catalog();
        if (catalog && catalog->data().find(kMixerAddress)) {
            // A few hundred bytes read before the first frame; every sound after it plays
            // through these groups.
            auto load = catalog->loadAsset(kMixerAddress);
            load->wait();
            if (load->succeeded() && load->result()) {
                auto mixer = engine::AudioMixer::fromJson(load->result()->bytes, kMixerAddress);
                if (mixer) audio->setMixer(std::move(*mixer));
                else log()->error("{}", mixer.error());
            }
            // Released only after the parse, which reads the bytes held by the load's result.
            load->release();
        } else {
            log()->warn("no mixer layout at {}: the sound switches cannot take effect", kMixerAddress);
        }
    }
    // Runs even when no layout was installed; Apply then logs that the snapshot is missing.
    Apply();
}

namespace {
const engine::ResetRegistrar resetEntry("SoundSettingsData", &SoundSettingsData::Reset);
}  // namespace

void SoundSettingsData::Reset() {
    _isMusicEnabled = true;
    _isEffectsEnabled = true;
    // Makes the next Load read the store again; the stored values themselves are untouched.
    _isLoaded = false;
}

}  // namespace ardenfall
