#pragma once
// The arithmetic of the store screens, apart from their widgets so that tables can pin it:
// where back leads, when the banner shows, the counters' motion and scale, the deal's
// countdown and discount texts, the ad windows' texts, the odds and the Chinese skin names.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ardenfall::store {

// The scene the shop's back button leads to (empty: the shop lies over a battle and closes).
struct BackRoute {
    bool endlessGhoulsWon = false;  // IsReadyButtonRedirectingToArmoryForEndlessGhouls
    bool redirectToMap = false;     // IsBackButtonRedirectingToMap
    std::string activeScene;        // "Shop", or "Game" when the shop lies over a battle
    std::string previousLevel;      // the scene active when the last load began
};
std::string BackDestination(const BackRoute& route);
// The store's own screens that open from the shop and lead back to it (skins, chests,
// offers): back from the shop after one of them leads where the shop was opened from.
bool IsStoreSideScreen(std::string_view scene);
// The scene a store screen was opened from, kept across its side screens: `remembered` is
// replaced by `previous` unless `previous` is a side screen or the screen itself.
std::string OpenedFrom(std::string_view previous, std::string_view self, std::string remembered);

// Whether the n-th (from 0) banner step from a battle or the armory shows the banner:
// the 1st, 4th, 6th, 9th, 12th ... step.
bool BannerOnStep(std::int32_t n);

// Critically damped smoothing toward `target` (the counter's motion), capped at maxSpeed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

// Counter scaler: the scale and the x shift for a screen of aspect ratio `aspect`.
float CounterScale(float aspect, float scalingFactor);
float CounterShiftX(float aspect, float xOffsetFactor);

// Rounds halves to the even number, as the counters show.
std::int64_t RoundHalfEven(double value);

// "MM min SS sec remain" for `left` of the deal's seconds (minutes rounded, seconds exact);
// the Chinese form when `chinese`.
std::string DealCountdownText(std::int64_t leftSeconds, bool chinese);
// "50%OFF" for a 6 of 12 price; "" when the full price is not above 0.
std::string DiscountText(float offPrice, float fullPrice);

// "hh:mm:ss" (the hours with a leading 0 below 10 hours); without seconds "hh:mm:".
std::string FormatHours(std::int32_t seconds, bool needsecond);
// "mm:ss".
std::string FormatMinutes(std::int32_t seconds);

// Odds of each weight in per cent, rounded up.
std::vector<std::int32_t> OddsPercents(const std::vector<std::int32_t>& weights);
// "巨人嗜血皮肤" for a name holding GIANT and VAMP; the upper-case name otherwise.
std::string SkinNameChinese(std::string_view name);
std::string Upper(std::string_view text);

}  // namespace ardenfall::store
