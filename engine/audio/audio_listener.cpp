/*
 * Passes the listener's volume and position to the current audio system; without one, volume reads
 * as 1 and changes are dropped.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/object.h"

namespace engine {

float AudioListener::volume() {
    AudioSystem* s = AudioSystem::current();
    return s ? s->listenerVolume() : 1.0f;
}

void AudioListener::setVolume(float v) {
    if (AudioSystem* s = AudioSystem::current()) s->setListenerVolume(v);
}

void AudioListener::follow() {
    if (AudioSystem* s = AudioSystem::current()) {
        Vec3 p = transform().position();
        // Only x and y are passed on; z is dropped.
        s->setListenerPosition({p.x, p.y});
    }
}

}  // namespace engine
