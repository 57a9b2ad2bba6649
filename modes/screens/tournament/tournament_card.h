#pragma once
// One card of the tournament ladder: a contestant's portrait and name, the star on the
// player's current card, and a look per trigger ("ToBeRevealed", "AlreadyEliminated",
// "Highlight", "Eliminated", "Progress") that the card eases into over the look's time. The
// looks come from the scene, so the ladder's art can change without code.
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/render/color.h"

namespace engine {
struct Sprite;
}
namespace engine::ui {
class Image;
class Text;
class Widget;
struct ShapeSprite;
}  // namespace engine::ui

namespace ardenfall {

struct CardLook {
    std::string trigger;
    engine::Color frame = engine::Color::white();
    float alpha = 1;
    float scale = 1;
    float seconds = 0;  // 0 switches at once
    bool glow = false;
    bool cross = false;
};

// Puts a portrait on `holder`: a vector picture on a child drawn over it, a bitmap as the
// image's own sprite. The holder keeps what the scene gave it when there is none.
void ShowPortrait(engine::ui::Image* holder, const engine::ui::ShapeSprite* picture);
void ShowPortrait(engine::ui::Image* holder, const engine::Sprite* picture);

class TournamentCard {
public:
    static constexpr const char* kTriggers[] = {"ToBeRevealed", "AlreadyEliminated", "Highlight", "Eliminated",
                                                "Progress"};

    engine::ui::Widget* card = nullptr;
    engine::ui::Image* frame = nullptr;
    engine::ui::Image* profileImage = nullptr;
    engine::ui::Widget* star = nullptr;
    engine::ui::Text* nameText = nullptr;
    engine::ui::Widget* glow = nullptr;
    engine::ui::Widget* cross = nullptr;

    // The card's parts below `w` ("Frame", "Portrait", "Star", "Name", "Glow", "Cross").
    static TournamentCard Bind(engine::ui::Widget& w);

    // Back to the look the scene gave it (a refill starts from there).
    void ResetLook();
    // Eases into the look of `trigger`; false (nothing changes) when `looks` has none.
    bool SetTrigger(const std::string& trigger, const std::vector<CardLook>& looks);
    void Step(float dt);
    // The triggers set since the last ResetLook, in order (what tests and logs read).
    const std::vector<std::string>& triggered() const { return triggered_; }

private:
    void Apply(float t);
    engine::Color baseFrame_ = engine::Color::white();
    float baseScale_ = 1;
    bool based_ = false;
    CardLook from_, to_;
    float elapsed_ = 0;
    bool easing_ = false;
    std::vector<std::string> triggered_;
};

}  // namespace ardenfall

namespace engine {
template <>
struct FieldCodec<ardenfall::CardLook> {
    static constexpr const char* name = "card look";
    static Status read(const nlohmann::json& j, ardenfall::CardLook& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::CardLook& v);
};
}  // namespace engine
