/*
 * Registers the two audio components under the names that templates use, binding each AudioSource
 * setting to a string key. Once this has run, the component registry can match template text to
 * the members listed here.
 */
#include "engine/audio/audio_components.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"

namespace engine {

void registerAudioComponents() {
    auto& r = ComponentRegistry::instance();
    // A property goes through its getter and setter, so a value set from a template takes the same
    // path as one set in code; a field is bound to the member directly. Renaming a key breaks
    // templates that use it.
    r.add<AudioSource>("AudioSource")
        .property("clip", &AudioSource::clipPath, &AudioSource::setClipPath)
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .property("loop", &AudioSource::loop, &AudioSource::setLoop)
        .property("priority", &AudioSource::priority, &AudioSource::setPriority)
        .property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::setSpatialBlend)
        .property("minDistance", &AudioSource::minDistance, &AudioSource::setMinDistance)
        .property("maxDistance", &AudioSource::maxDistance, &AudioSource::setMaxDistance)
        .property("rolloffMode", &AudioSource::rolloffModeField, &AudioSource::setRolloffModeField)
        .property("mute", &AudioSource::mute, &AudioSource::setMute)
        .property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake)
        .property("outputAudioMixerGroup", &AudioSource::outputGroupName, &AudioSource::setOutputGroupName)
        .field("dopplerLevel", &AudioSource::dopplerLevel)
        .field("reverbZoneMix", &AudioSource::reverbZoneMix)
        .field("spatialize", &AudioSource::spatialize);
    r.add<AudioListener>("AudioListener");
}

}  // namespace engine
