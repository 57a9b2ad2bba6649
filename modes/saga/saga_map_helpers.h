#pragma once
// Three small pieces of the saga map screen: the month banners along the mission path, the
// paging of the mission list between its two preset heights, and the English labels of the
// saga's offer panel. The screen that owns the widgets points these at them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/render/vec2.h"

namespace engine::ui {
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class MissionsData;

// One banner: the widget shown or hidden and its text.
struct MissionMonthBanner {
    engine::ui::Widget* widget = nullptr;
    engine::ui::Text* text = nullptr;
    void setText(const std::string& str);
};

class MonthBanners {
public:
    // Every banner in order, hidden ones too.
    std::vector<MissionMonthBanner> banners;

    // Banner i shows the month of start + i months and its year; months after the saga's
    // designed end month are hidden.
    void SetMonthinfo(const MissionsData& data);
    // What banner i shows for a saga from `start` to `end`: its text, or nothing when hidden.
    static std::optional<std::string> BannerText(const engine::DateTime& start, const engine::DateTime& end,
                                                 std::int32_t i);
};

// The mission list's content swaps between two preset heights as it is scrolled past an end.
class sagaScrollChange {
public:
    // The two preset heights of the list's content (the saga menu reads the same values).
    static inline std::int32_t _NextY = 40000;
    static inline std::int32_t _PreY = 80000;

    engine::ui::Widget* content = nullptr;
    engine::ui::ScrollView* scrollRect = nullptr;

    // Bound to the scroll view's value-changed event. True when the page changed.
    bool OnScrollRectChange(engine::Vec2 position);
};

// The offer panel's labels in English (nothing in Chinese).
class transsagumission {
public:
    std::array<engine::ui::Text*, 4> dealtip{};
    std::array<engine::ui::Text*, 4> buttondealtip{};

    static constexpr std::array<const char*, 4> kDealTips{"Unlock All previous weeks", "Double Gem and Star Rewards",
                                                           "Disable ads", "Unlimited Tournament Entries"};
    static constexpr std::array<const char*, 4> kButtonTips{"UNLOCKALL", "INFINITY FAN PACK", "UNLOCK", "OR"};

    void TransTip();
};

}  // namespace ardenfall
