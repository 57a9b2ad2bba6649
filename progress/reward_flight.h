#pragma once
// The reward flights: gems that burst out and fly one by one into the gem counter, and
// item or common reward sprites that burst out and are sucked into their counter with a
// squash-and-stretch. They only display (what was given is already saved), move on real
// time so they also run at time scale 0, and skip any frame longer than 1 s (the first
// frame after a scene load). Positions are the landing pads' transform positions.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "battle/ports/store_items.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/vec3.h"

namespace engine::ui {
class Widget;
}

namespace ardenfall {

namespace reward_flight {

inline constexpr float kSuckKickIn = 1.1f;
inline constexpr float kSpeedMultiplier = 20.0f;
inline constexpr float kSpeedVariation = 100.0f;
inline constexpr float kArrivalDistance = 0.5f;
inline constexpr float kLongestFrame = 1.0f;

// How many gems fly for a gift and what each is worth.
struct GemPlan {
    std::int32_t count = 0;
    float worth = 1.0f;
};
GemPlan PlanGems(std::int32_t startGems, std::int32_t endGems, float gemsPerSecond);

// The burst: from start toward the eased point over the first 1.1 s.
engine::Vec3 BurstPosition(engine::Vec3 start, engine::Vec3 ease, float t);
// How long the suck-in takes: longer for far counters, 0.5 to 1.5 s.
float SuckDuration(engine::Vec3 ease, engine::Vec3 pad);
// The suck-in, t counted from the start of the flight.
engine::Vec3 SuckPosition(engine::Vec3 ease, engine::Vec3 pad, float t);
// A random point of the unit disc, normalised; zero when too short to normalise.
engine::Vec3 RandomDirection();
float Random01();

// The tagged counter's position; in a window without a tagged object, the middle of a
// shown interface element of that name (or of the counter names the result screens use);
// the screen origin without either.
engine::Vec3 LandingPad(const char* tag, const char* fallbackTag = nullptr);
// The middle of the first shown element named `name` on an enabled canvas, in screen
// pixels (origin bottom-left).
std::optional<engine::Vec3> WidgetPad(std::string_view name);
// That element itself; null when none shows.
engine::ui::Widget* ShownWidget(std::string_view name);

}  // namespace reward_flight

class GemRewardEffectGem;

class GemRewardEffect : public engine::Component {
public:
    GemRewardEffectGem* gemPrefab = nullptr;
    std::int32_t gemsAvatarsArrived = 0;
    std::int32_t gemsAvatarsToCollect = 0;
    std::int32_t gemsAvatarsToCreate = 0;
    std::int32_t endGems = 0;
    bool _soundPlayed = false;
    engine::Vec3 gemsLandingPad{};
    engine::Vec3 gemsOrigin{};
    float _gemIncrementPerGem = 1.0f;
    float _lastGemCreated = 0.0f;
    float gemsPerSecond = 30.0f;
    engine::Object* origin = nullptr;

    void Init(std::int32_t startGems, std::int32_t endGems, engine::Object* origin);
    void GemArrived();
    void End();
    void update() override;

    // Raised with the final balance when a flight ends: what the "gemsGainedText" shows.
    static inline engine::Event<std::int32_t> GemsGainedText;

    static void registerComponent();

private:
    bool initialised_ = false;
};

class GemRewardEffectGem : public engine::Component {
public:
    GemRewardEffect* gemRewardEffect = nullptr;
    engine::Vec3 startPositionForEase{};
    engine::Vec3 startPosition{};
    engine::Vec3 velocity{};
    float t = 0.0f;
    float delay = 0.0f;
    engine::Object* origin = nullptr;

    void Init(engine::Object* origin);
    void update() override;
};

// One item or common sprite flying to its counter.
class RewardSpriteFlight : public engine::Component {
public:
    engine::Vec3 itemsLandingPad{};
    float squashRate = 1.0f;
    engine::Vec3 _startPositionForEase{};
    engine::Vec3 _startPosition{};
    float _t = 0.0f;
    float _delay = 0.0f;
    bool _isForItemBuy = false;

    void update() override;

protected:
    void Launch(float delay, bool isForItemBuy);
    virtual void Arrived() = 0;

private:
    bool launched_ = false;
};

class ItemRewardEffect : public RewardSpriteFlight {
public:
    Item _item{};
    void Init(Item item, float delay, bool isForItemBuy);

    // The battle's item bar installs where its button for an item is, while it shows one.
    static inline std::function<std::optional<engine::Vec3>(Item)> ItemButtonPosition;

protected:
    void Arrived() override;
};

class CommonRewardEffect : public RewardSpriteFlight {
public:
    // The common sprite shown; empty when the shop data names none so.
    std::string sprite;
    void Init(const std::string& imagename, float delay, bool isForItemBuy);

protected:
    void Arrived() override;
};

// Draws the flying rewards over every interface. The world draws below the canvases, so in
// a window the pieces fly in screen pixels (origin bottom-left) and this overlay draws each
// piece whose picture shows at its place: a gem, the item's icon, the common reward's icon
// or a star (a plain square while the icons are not held). Made on first use where a main
// camera renders; without one (no window) the flights keep their own positions and nothing
// is drawn.
class RewardFlightOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 400;
    static inline RewardFlightOverlay* instance = nullptr;

    // The overlay of the current world; null without a main camera.
    static RewardFlightOverlay* Ensure();
    // The screen in pixels (the main camera's target).
    static engine::Vec3 ScreenSize();
    // How many pieces the last frame drew.
    std::size_t shown = 0;

    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;
};

void RegisterRewardFlights();

}  // namespace ardenfall
