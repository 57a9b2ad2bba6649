/*
 * Computes the store screens' decisions and texts from plain arguments, without touching widgets
 * or saved state. The functions keep nothing between calls: what must last, such as the damping
 * velocity or the remembered scene, is passed in and handed back. Back navigation uses three of
 * them together, the side-screen test feeding both OpenedFrom and the route given to
 * BackDestination. The text functions clamp negative times to zero before formatting.
 */
#include "progress/screens/shop_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace ardenfall::store {

// The order of the tests is the priority. Both redirects win even over a battle, and a previous
// level of "Shop" is skipped, since back would otherwise reopen the same screen.
std::string BackDestination(const BackRoute& route) {
    if (route.endlessGhoulsWon) return "Armory";
    if (route.redirectToMap) return "Map";
    if (route.activeScene == "Game") return "";
    if (!route.previousLevel.empty() && route.previousLevel != "Shop") return route.previousLevel;
    return "MainMenu";
}

bool IsStoreSideScreen(std::string_view scene) {
    return scene == "SkinShop" || scene == "ChestMenu" || scene == "DealPanels" || scene == "SkinSelect";
}

// With "Map" remembered, coming back from "SkinShop" keeps "Map", while arriving from "Armory"
// replaces it.
std::string OpenedFrom(std::string_view previous, std::string_view self, std::string remembered) {
    if (previous.empty() || previous == self || IsStoreSideScreen(previous)) return remembered;
    return std::string(previous);
}

// Steps 0 and 3 are special cases; from 4 on each third step passes, as (5 - 3) % 3 = 2 and (8 -
// 3) % 3 = 2.
bool BannerOnStep(std::int32_t n) { return n == 0 || n == 3 || (n >= 4 && (n - 3) % 3 == 2); }

// The caller keeps `velocity` between calls and passes it back unchanged. From 0 toward 100 at
// rest, with smoothTime 0.5, maxSpeed 400 and dt 0.1, omega is 4, exp is about 0.67, and the
// result is about 6.16 with a velocity of about 107.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // The floor keeps the division below finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // A gap wider than maxSpeed * smoothTime is treated as that wide, which limits the speed on
    // long runs.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = goal + (change + temp) * exp;
    // Never past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0.0f ? (out - target) / dt : 0.0f;
    }
    return out;
}

float CounterScale(float aspect, float scalingFactor) { return (aspect - 1.3333f) * scalingFactor + 1.0f; }
// At an aspect of 1.3333 the shift is -1 whatever the factor, while the scale there is 1.
float CounterShiftX(float aspect, float xOffsetFactor) { return -((aspect - 1.3333f) * xOffsetFactor + 1.0f); }

// Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4, where
// std::round would give 3 and 4.
std::int64_t RoundHalfEven(double value) { return static_cast<std::int64_t>(std::nearbyint(value)); }

namespace {
// Pads 7 to "07"; values of 10 and above, and negative ones, pass through as they are.
std::string TwoDigits(std::int64_t v) { return (v < 10 && v >= 0 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string DealCountdownText(std::int64_t leftSeconds, bool chinese) {
    leftSeconds = std::max<std::int64_t>(0, leftSeconds);
    const auto minutes = static_cast<std::int64_t>(std::round(static_cast<double>(leftSeconds) / 60.0));
    const std::int64_t seconds = leftSeconds % 60;
    if (chinese) return "限时打折还剩: " + TwoDigits(minutes) + "分 " + TwoDigits(seconds) + "秒";
    return TwoDigits(minutes) + " min " + TwoDigits(seconds) + " sec remain";
}

std::string DiscountText(float offPrice, float fullPrice) {
    if (fullPrice <= 0.0f) return "";
    // The small addend stops a quotient that falls a hair below a whole number from losing a full
    // per cent. The paid share is rounded down, so 2 of 3 gives 66 paid and "34%OFF".
    const auto paid = static_cast<std::int32_t>(std::floor(offPrice / fullPrice * 100.0f + 1e-4f));
    return std::to_string(100 - paid) + "%OFF";
}

std::string FormatHours(std::int32_t seconds, bool needsecond) {
    seconds = std::max(0, seconds);
    // For 3725 seconds h is 1, m is 62 - 60 = 2 and s is 5, giving "01:02:05". The 36000 below is
    // ten hours.
    const std::int32_t h = seconds / 3600, m = seconds / 60 - 60 * h, s = seconds % 60;
    std::string text = (seconds < 36000 ? "0" : "") + std::to_string(h) + ":" + TwoDigits(m) + ":";
    if (needsecond) text += TwoDigits(s);
    return text;
}

std::string FormatMinutes(std::int32_t seconds) {
    seconds = std::max(0, seconds);
    return (seconds < 600 ? "0" : "") + std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60);
}

// Negative weights count as zero, and a total of zero gives 0 for each entry. Rounding up means
// the list can add to more than 100: weights 1, 1, 1 give 34 each.
std::vector<std::int32_t> OddsPercents(const std::vector<std::int32_t>& weights) {
    std::int64_t total = 0;
    for (std::int32_t w : weights) total += std::max(0, w);
    std::vector<std::int32_t> out;
    out.reserve(weights.size());
    for (std::int32_t w : weights) {
        // Whole-number ceiling of w / total × 100 without a float's error at exact hundredths.
        const std::int64_t num = static_cast<std::int64_t>(std::max(0, w)) * 100;
        out.push_back(total > 0 ? static_cast<std::int32_t>((num + total - 1) / total) : 0);
    }
    return out;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is required: toupper is undefined for a negative char, which the
    // bytes of UTF-8 text can be.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string SkinNameChinese(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kUnits{{{"GIANT", "巨人"},
                                                                                          {"DORURURU", "巫师"},
                                                                                          {"RARUZEZE", "矛士"},
                                                                                          {"ARCHER", "弓箭手"},
                                                                                          {"ZAZEVOVARO", "剑士"},
                                                                                          {"MINER", "矿工"}}};
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kSkins{{{"LEAF", "绿叶"},
                                                                                          {"ICE", "寒冰"},
                                                                                          {"SAVAGE", "虎纹"},
                                                                                          {"LAVA", "熔岩"},
                                                                                          {"VAMP", "嗜血"},
                                                                                          {"UNDEAD", "不死"}}};
    const std::string up = Upper(name);
    // Returns the first table entry found anywhere in the name, so table order settles a name that
    // holds two of the words. Both tables must match, or the upper-case name is returned.
    const auto find = [&up](const auto& table) -> std::string_view {
        for (const auto& [word, chinese] : table)
            if (up.find(word) != std::string::npos) return chinese;
        return {};
    };
    const std::string_view unit = find(kUnits), skin = find(kSkins);
    if (unit.empty() || skin.empty()) return up;
    return std::string(unit) + std::string(skin) + "皮肤";
}

}  // namespace ardenfall::store
