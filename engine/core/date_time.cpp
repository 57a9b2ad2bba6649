/*
 * Turns text into calendar fields, calendar fields into a count of seconds, and the system clock
 * into the same struct. Parsing moves one cursor through the text with two small readers, each
 * failing at the first mismatch, and checks ranges only once the whole text is consumed. Ordering
 * and differences rest on the day count, which takes its fields as given and checks nothing.
 */
#include "engine/core/date_time.h"

#include <ctime>

namespace engine {

namespace {

// Reads exactly `min`..`max` digits at `at` (stops at the first non-digit).
bool digits(std::string_view s, size_t& at, int min, int max, int& out) {
    int value = 0, n = 0;
    while (at < s.size() && n < max && s[at] >= '0' && s[at] <= '9') {
        value = value * 10 + (s[at] - '0');
        ++at;
        ++n;
    }
    // On failure `out` is untouched but `at` may have moved, so a caller must give up rather than
    // try another form from there.
    if (n < min) return false;
    out = value;
    return true;
}

bool literal(std::string_view s, size_t& at, char c) {
    if (at >= s.size() || s[at] != c) return false;
    ++at;
    return true;
}

bool valid(const DateTime& d) {
    return d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month) &&
           d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59 && d.second >= 0 && d.second <= 59;
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// The usual days-from-civil count: eras of 400 years, years starting in March.
std::int64_t daysFromCivil(int year, int month, int day) {
    const std::int64_t y = std::int64_t(year) - (month <= 2 ? 1 : 0);
    // Division truncates toward zero, so a negative year is shifted first: y = -1 gives era -1 and
    // yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Months count from March as 0, which puts the leap day last. January is 10, so (153 * 10 + 2)
    // / 5 = 306 days precede 1 January.
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::int64_t DateTime::secondsSinceEpoch() const {
    return daysFromCivil(year, month, day) * 86400 + std::int64_t(hour) * 3600 + minute * 60 + second;
}

std::optional<DateTime> parseDateTime(std::string_view s) {
    DateTime d;
    size_t at = 0;
    if (s.find('/') != std::string_view::npos) {
        if (!digits(s, at, 1, 2, d.month) || !literal(s, at, '/') || !digits(s, at, 1, 2, d.day) ||
            !literal(s, at, '/') || !digits(s, at, 4, 4, d.year))
            return std::nullopt;
    } else {
        if (!digits(s, at, 4, 4, d.year) || !literal(s, at, '-') || !digits(s, at, 2, 2, d.month) ||
            !literal(s, at, '-') || !digits(s, at, 2, 2, d.day))
            return std::nullopt;
        if (at < s.size() && (!literal(s, at, 'T') || !digits(s, at, 2, 2, d.hour) || !literal(s, at, ':') ||
                              !digits(s, at, 2, 2, d.minute) || !literal(s, at, ':') || !digits(s, at, 2, 2, d.second)))
            return std::nullopt;
    }
    // Refuses leftover text, such as a time after the slash form, and impossible dates like
    // 2021-02-29.
    if (at != s.size() || !valid(d)) return std::nullopt;
    return d;
}

DateTime localNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    DateTime d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec == 60 ? 59 : local.tm_sec;  // a leap second counts as the one before
    return d;
}

}  // namespace engine
