#pragma once
// A loaded sound. The backend keeps its decoded samples in `samples`; the headless backend
// keeps nothing there. Shared so a clip lives as long as any source holds it.
#include <memory>
#include <string>

namespace engine {

enum class SoundFormat { Wav, Ogg, Mp3 };

struct AudioClip {
    std::string name;  // file name without folder and extension: what sound groups key on
    std::string path;
    SoundFormat format = SoundFormat::Wav;
    float length = 0.0f;  // seconds; 0 when the file does not tell
    int frequency = 0;
    int channels = 0;
    std::shared_ptr<void> samples;  // backend data (null: nothing to play, silent)
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
