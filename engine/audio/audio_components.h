#pragma once
// Makes "AudioSource" and "AudioListener" known by name with their template fields.
// Idempotent; start-up calls it once.
namespace engine {

void registerAudioComponents();

}  // namespace engine
