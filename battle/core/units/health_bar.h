#pragma once
// The small bar above a unit's head, shown while its health is changing, with a status
// icon for slow, burn or poison. Its template is "HealthBarCanvas".
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "engine/core/component.h"
#include "engine/render/renderer.h"

namespace ardenfall {

// A flat bar picture filled from the left (fillAmount 0..1) or a status icon; `sprite`
// names the picture it shows, drawn in that picture's colour from the palette (white for
// a name it does not list), under the renderer's tint.
class BarImage : public engine::Renderer {
public:
    std::string sprite;
    float fillAmount = 1.0f;
    float width = 1.0f;
    float barHeight = 0.12f;
    std::vector<std::string> paletteNames;
    std::vector<engine::Color> paletteColors;

    engine::Color SpriteColor() const;

    const engine::Mesh& mesh() override;

private:
    engine::Mesh mesh_;
    std::string builtSprite_;
    float builtFill_ = -1.0f;
    float builtWidth_ = -1.0f;
    float builtHeight_ = -1.0f;
};

class HealthBar : public engine::Component {
public:
    BarImage* bar = nullptr;  // the filled bar
    engine::Color goodColor = {0, 1, 0, 1};
    engine::Color badColor = {1, 0, 0, 1};
    engine::Color friendColor = {0.2f, 0.6f, 1, 1};   // a team mate's units
    engine::Color enemyColor = {1, 0.5f, 0, 1};       // the other player's units on the enemy side
    BarImage* statusIndicator = nullptr;
    std::string poison = "StatusPoison", slow = "StatusSlow", burn = "StatusBurn";
    std::string goodBar = "BarGood", badBar = "BarBad";

    void start() override;

    // slow, else burn, else poison; else the icon is hidden.
    void UpdateStatus(const Unit& unit);
    // fill += clamp(l, 0, 1) × (r − fill).
    void SetBarAmount(float r, float l);
    // The bar's picture and tint by whose unit it is (from the local player's view).
    void ColourFor(const Unit& unit);

    static void registerComponents();
};

}  // namespace ardenfall
