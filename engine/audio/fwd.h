#pragma once
// Forward declarations of engine/audio's classes, for headers that only name them.

namespace engine {

class AudioSource;
class AudioSystem;

}  // namespace engine
