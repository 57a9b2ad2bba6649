#pragma once
// The weekly missions' level kind: a plain battle, a defence (hold out until sunset, or
// beat the attack that comes at sunset) or an attack (destroy the enemy statue before
// sunset), under a sun or a moon that sinks as the mission's time runs out, with a
// countdown, timed gold gifts and a spell gift at the first play of each difficulty.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/control/level.h"
#include "battle/ports/store_items.h"
#include "engine/core/component_registry.h"
#include "engine/core/ref.h"

namespace ardenfall {

class SagaLevel : public Level {
public:
    struct GoldGift {
        std::int32_t friendlyAmount = 0;
        std::int32_t enemyAmount = 0;
        std::int32_t time = 0;  // seconds of spawnGroupTimer
        std::string message;
        bool hasGifted = false;
    };

    static constexpr float _rateOfSunsetNotificationFadeIn = 10.0f;
    static constexpr const char* kGiftMessage = "The enemy looks strong! These spells will help";

    std::int32_t upgradePoints = 0;
    engine::Ref<engine::Object> sun;
    float timeForSunToSet = 145.0f;
    float timeElapsed = 0.0f;
    float sunSetPositionY = -1.65f;
    engine::Vec2 originalSunPosition;
    float sunMoonScale = 1.0f;
    bool attackAtSunset = false;
    bool hasBeenAgroed = false;
    bool isMoonInsteadOfSun = false;
    bool hasTriggeredEndCondition = false;
    float timeFirstTriggeredEndCondition = 0.0f;
    float delayForGameEnd = 1.5f;
    std::vector<GoldGift> goldGifts;
    float friendlyStatueOffset = 0.0f;
    std::string itemGiftMessage;
    std::vector<Item> itemsToGiftOnFirstPlay;
    float delayBeforeGifting = 4.0f;
    bool hasGiftedItemsOnFirstPlay = false;
    bool started = false;
    bool loadBackgroundEnd = false;

    // The countdown panel as the frame left it (the HUD's panel follows it when there is one).
    bool countdownShown = false;
    float countdownAlpha = 0.0f;
    std::string countdownText;

    static void registerComponents();

    GAME_TYPE GetGameType() const override { return GAME_TYPE::SAGA; }
    std::string Objective() const override;
    float FriendlyStatueOffset() const override { return friendlyStatueOffset; }
    void LoadBackground() override;
    void DestroyBackground() override;
    void FrameStep() override;
    void UpdateWinCondition() override;

    // The defence countdown's number and unit for r seconds left ("###0": rounded, no
    // decimals), and the whole line.
    static std::string DefenceCountdownText(float remaining, bool moon, bool chinese);
    static std::string AttackCountdownText(float remaining, bool chinese);
    // "###0": the value rounded half away from zero, no decimal places.
    static std::string FormatWhole(float value);

    // Unscaled seconds; tests set their own clock.
    static inline float (*unscaledNow)() = nullptr;

private:
    void StartLoad();
    void UpdateItemGiftAtStartOfLevel();
    void GiveItemsAndRecordGift();
    void UpdateGoldGifts();
    void UpdateAttackAndDefenceLevels();
    void UpdateSunAndMoonPosition();
    void UpdateDefenceLevel();
    void UpdateAttackLevel();
    void EaseCountdown(float target);
    void DefenceWinConditionUpdate();
    void AttackWinConditionUpdate();
    void WinWithADelay();
    float UnscaledTime() const;
    float FrameTime() const;
};

}  // namespace ardenfall

namespace engine {

// A timed gold gift of a level's template (the saga's and the super death match's).
template <>
struct FieldCodec<ardenfall::SagaLevel::GoldGift> {
    static constexpr const char* name = "gold gift";
    static Status read(const nlohmann::json& j, ardenfall::SagaLevel::GoldGift& out, FieldContext&);
    static nlohmann::json write(const ardenfall::SagaLevel::GoldGift& g);
};

}  // namespace engine
