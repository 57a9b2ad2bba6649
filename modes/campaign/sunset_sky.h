#pragma once
// The sun that sinks over the sunset levels: made with the background from the template
// "levelbackgrounds/Sun", carried by the main camera, and lowered in a straight line from
// where it was placed to a set height over the length of the day.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/vec3.h"

namespace engine {
class Object;
class Template;
}

namespace ardenfall {

class SunsetSky {
public:
    static constexpr const char* kTemplate = "levelbackgrounds/Sun";
    static constexpr const char* kTag = "Sun";

    // Where the template comes from; unset, the asset loader.
    using Source = std::function<void(const std::string& address, std::function<void(std::shared_ptr<const engine::Template>)>)>;
    static inline Source source;

    // Asks for the sun; once it arrives it is placed under the main camera. A missing
    // template leaves the level without a sun. The level may be gone by then: `alive`.
    void Load(std::shared_ptr<bool> alive);
    // Destroys whatever is tagged "Sun" at once.
    void Destroy();
    // The sun's height after `elapsed` of a day of `dayLength` seconds, clamped to the day.
    static float HeightAt(float startY, float setY, float elapsed, float dayLength);
    void Place(float elapsed, float dayLength);

    engine::Ref<engine::Object> sun;
    engine::Vec3 originalSunPosition{};
    float sunSetPositionY = -1.65f;
};

}  // namespace ardenfall
