#pragma once
// Small shared helpers of the channel layer: the local clock (which tests replace), calendar
// dates, day counts, "|"-joined integer lists, a percent chance and two interface sounds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ardenfall {

// A local calendar date and time of day.
struct LocalDateTime {
    std::int32_t year = 1970;
    std::int32_t month = 1;  // 1..12
    std::int32_t day = 1;    // 1..31
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;

    // 1 (1 January) .. 366.
    std::int32_t dayOfYear() const;
    // 0 Sunday .. 6 Saturday.
    std::int32_t weekday() const;
    // year * 10000 + month * 100 + day.
    std::int32_t yyyymmdd() const { return year * 10000 + month * 100 + day; }
    // Days since 1970-01-01 of the date (the time of day ignored).
    std::int64_t civilDays() const;
    // Milliseconds since 1970-01-01 00:00:00 of this local reading (no time zone applied).
    std::int64_t localMilliseconds() const;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class Gtools {
public:
    // The local time now; `clock` stands in for the device clock when set.
    static inline std::function<LocalDateTime()> clock;
    static LocalDateTime Now();
    // Whole random draws of the channel layer's interface pacing (never a battle's); tests
    // may replace it. Returns 0 .. bound-1.
    static inline std::function<std::uint32_t(std::uint32_t bound)> randomBelow;
    static std::uint32_t RandomBelow(std::uint32_t bound);

    // A draw of 0..99 is at most `percent`.
    static bool IsInRandom(std::int32_t percent);
    // Local 00:00:00 of YYYYMMDD; the current time when the number does not have 8 digits.
    // Throws std::invalid_argument for 8 digits that are no calendar date.
    static LocalDateTime GetDateFromYYYYMMDD(std::int32_t dateno);
    // Days from one day of the year to another, wrapping once over a year end; never below 0.
    static std::int32_t GetDiffDays(std::int32_t begindayofyear, std::int32_t enddayofyear);
    // `src` with the character at `idx` replaced by `newvalue`; `src` when idx is out of range.
    static std::string ReplaceStrOfIndex(const std::string& src, std::int32_t idx, const std::string& newvalue);
    static std::string OIntArrayToStr(const std::vector<std::int32_t>& values);
    // Throws std::invalid_argument when an element is not a 32-bit decimal integer.
    static std::vector<std::int32_t> StringToOIntArray(const std::string& text);
    // True when the numbers form a calendar date.
    static bool IsValidDate(std::int32_t year, std::int32_t month, std::int32_t day);

    static void PlayErrSound();
    static void PlayBuySound();
};

}  // namespace ardenfall
