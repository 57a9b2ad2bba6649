#pragma once
// The floating number that rises from a unit when it is damaged or healed (pooled effect
// "HealthTick"). A view only: its random drift comes from the engine, not the match.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/color.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class HealthTick : public engine::Component {
public:
    enum class DisplayType : std::int32_t { NORMAL = 0, FIRE = 1, POISON = 2, CRIT = 3, HEALING = 4, VOLTAIC = 5 };

    engine::TextRenderer* text = nullptr;
    engine::Vec3 velocity{};
    engine::Color normalColor{0, 0, 0, 1};
    engine::Color healingColor{0, 1, 0, 1};
    engine::Color poisionColor{0, 1, 0, 1};  // fire numbers
    engine::Color voltaicColor{0.55f, 0.8f, 1, 1};
    DisplayType displayType = DisplayType::NORMAL;
    float initialUpSpeed = 6.0f;
    float minSize = 25.0f;
    std::int32_t maxSize = 40;
    float maxPercent = 0.5f;
    float lifeTime = 1.2f;
    float elapsedTime = 0.0f;

    void init(float direction, engine::Vec3 position, const std::string& message, DisplayType type, bool isCrit,
              float percentOfTotal);
    void init(float direction, engine::Vec3 position, DisplayType type, const std::string& message);
    // The amount written with thousands separators ("#,###": 0 gives no text), then sized.
    void init(float direction, engine::Vec3 position, std::int32_t amount, DisplayType type, bool isCrit,
              float percentOfTotal);
    void init(float direction, engine::Vec3 position, std::int32_t amount, DisplayType type);
    void AdjustSize(std::int32_t amount, bool isCrit, float percentOfTotal);

    // One frame of rising, falling and fading by dt seconds.
    void Step(float dt);
    // Each frame; once its life is over the number gives its pooled object back.
    void update() override;
    void onDisable() override;

private:
    bool counted_ = false;  // counted in the battle's active ticks since its init
public:

    // "#,###": digits in groups of three, nothing for 0.
    static std::string FormatAmount(std::int32_t amount);
    static void registerComponents();
};

}  // namespace ardenfall
