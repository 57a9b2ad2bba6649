#pragma once
// The timed free chest of a menu scene: 12 hours after the last one was collected a new
// chest is ready; unlocking it takes 6 hours (or gems for the rest), then it gives one
// loot box. The state and both times live in four preferences keys; all times are UTC.
// Each action acts only in the state whose button the widget shows, so a double tap or a
// skip after the unlock already ended can not pay twice. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class DailyChest : public engine::Component {
public:
    // 100-nanosecond ticks since 0001-01-01 00:00:00 UTC.
    using Ticks = std::int64_t;
    static constexpr Ticks kTicksPerSecond = 10'000'000;
    static constexpr Ticks TIME_TO_UNLOCK = 6LL * 3600 * kTicksPerSecond;
    static constexpr Ticks TIME_UNTIL_NEXT = 12LL * 3600 * kTicksPerSecond;
    // The last tick of 9999-12-31.
    static constexpr Ticks kMaxTicks = 3'155'378'975'999'999'999LL;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000LL;

    class DailyChestData {
    public:
        enum class DAILY_CHEST_STATE : std::int32_t { WAITING = 0, READY = 1, UNLOCKING = 2, COLLECT = 3 };
        static constexpr const char* kOpenedKey = "hasBeenOpened";
        static constexpr const char* kStateKey = "currentState";
        static constexpr const char* kLastUnlockKey = "timeOfLastUnlock";
        static constexpr const char* kStartedKey = "timeStartedUnlocking";

        Ticks timeOfLastUnlock = 0;
        Ticks timeStartedUnlocking = 0;
        bool hasBeenOpened = true;
        DAILY_CHEST_STATE currentState = DAILY_CHEST_STATE::WAITING;

        static DailyChestData Load();
        void Save() const;
        void UpdateState();
        DAILY_CHEST_STATE GetCurrentState();
        // One gem per started 10 seconds of the unlock still to wait; 0 when none is left.
        std::int32_t GetGemCostToSkip() const;
        Ticks TimeLeftToWait() const;
        Ticks TimeLeftToUnlock() const;
        // Each true when it acted.
        bool StartUnlocking();
        bool SkipUnlocking();
        bool Collect();

        static std::string_view StateName(DAILY_CHEST_STATE state);
        static std::optional<DAILY_CHEST_STATE> StateFromName(std::string_view name);
        // The stored form of a time: its ticks with bit 62 set (a UTC time), in decimal.
        static std::string ToBinaryText(Ticks t);
        // None for a text that is not a whole number, or not a time of the calendar.
        static std::optional<Ticks> FromBinaryText(std::string_view text);
    };

    // The clock, UTC; tests set their own.
    static inline std::function<Ticks()> now;
    static Ticks Now();

    engine::ui::Widget* timeUntilNextAvailableChest = nullptr;
    engine::ui::Widget* startUnlockingChest = nullptr;
    engine::ui::Widget* unlockingChest = nullptr;
    engine::ui::Widget* collect = nullptr;
    engine::ui::Button* startUnlockingButton = nullptr;
    engine::ui::Button* skipUnlockingButton = nullptr;
    engine::ui::Button* collectButton = nullptr;
    engine::ui::Text* gemCostToSkip = nullptr;
    engine::ui::Text* timeLeftToWait = nullptr;
    engine::ui::Text* timeLeftToUnlock = nullptr;
    engine::ui::Image* unlockTimerBar = nullptr;
    std::optional<DailyChestData> dailyChestData;

    void start() override;
    void update() override;
    void StartUnlocking();
    void SkipUnlocking();
    void Collect();
    // The widgets shown for the state and the texts; the per-frame step after the update.
    void Show();

    // "5 Hours" above an hour, else "59 Minutes".
    static std::string FormatTimeSpan(Ticks span);

    static void registerComponent();
};

}  // namespace ardenfall
