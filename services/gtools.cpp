/*
 * Does calendar arithmetic, random draws, small text conversions and two interface sounds.
 * dayOfYear(), weekday() and localMilliseconds() rest on one count of days from 1970-01-01, with
 * no time zone involved. Now() and RandomBelow() ask their replaceable hook first and fall back to
 * the system clock or a seeded generator. GetDateFromYYYYMMDD() and StringToOIntArray() can throw,
 * while RandomBelow(), GetDiffDays() and ReplaceStrOfIndex() answer out-of-range input with a
 * plain value.
 */
#include "services/gtools.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <random>
#include <stdexcept>

#include "services/gconfig_data.h"

namespace ardenfall {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its end. For 1970-01-01 that gives y 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Integer division truncates toward zero, so a year below 0 is shifted by 399 first to land in
    // the 400-year era beneath it.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool isLeap(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::int32_t LocalDateTime::dayOfYear() const {
    return static_cast<std::int32_t>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                                     daysFromCivil(year, 1, 1)) +
           1;
}

std::int32_t LocalDateTime::weekday() const {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = civilDays();
    // Adding 7 keeps the remainder from going negative before 1970: day -1 gives (-1 + 7 + 4) % 7
    // = 3, a Wednesday.
    return static_cast<std::int32_t>(((days % 7) + 7 + 4) % 7);
}

std::int64_t LocalDateTime::civilDays() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

std::int64_t LocalDateTime::localMilliseconds() const {
    return ((civilDays() * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + millisecond;
}

LocalDateTime Gtools::Now() {
    if (clock) return clock();
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            static_cast<std::int32_t>(ms)};
}

std::uint32_t Gtools::RandomBelow(std::uint32_t bound) {
    if (bound == 0) return 0;
    // A replacement's draw is reduced too, so the result stays below bound whatever it returns.
    if (randomBelow) return randomBelow(bound) % bound;
    static std::minstd_rand draws{std::random_device{}()};
    return static_cast<std::uint32_t>(draws() % bound);
}

bool Gtools::IsInRandom(std::int32_t percent) { return static_cast<std::int32_t>(RandomBelow(100)) <= percent; }

bool Gtools::IsValidDate(std::int32_t year, std::int32_t month, std::int32_t day) {
    static constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const std::int32_t last = month == 2 && isLeap(year) ? 29 : kDays[month - 1];
    return day <= last;
}

LocalDateTime Gtools::GetDateFromYYYYMMDD(std::int32_t dateno) {
    if (std::to_string(dateno).size() != 8) return Now();
    // 20240229 splits into 2024, 202402 % 100 = 2 and 29, which passes because 2024 is a leap
    // year.
    const std::int32_t year = dateno / 10000, month = dateno / 100 % 100, day = dateno % 100;
    if (!IsValidDate(year, month, day)) throw std::invalid_argument(std::to_string(dateno) + " is no calendar date");
    return {year, month, day, 0, 0, 0, 0};
}

std::int32_t Gtools::GetDiffDays(std::int32_t begindayofyear, std::int32_t enddayofyear) {
    const std::int32_t diff = enddayofyear >= begindayofyear ? enddayofyear - begindayofyear
                                                             : enddayofyear - begindayofyear + 365;
    // Day 360 to day 5 gives 5 - 360 + 365 = 10; only a begin more than 365 above the end is still
    // negative here.
    return diff < 0 ? 0 : diff;
}

std::string Gtools::ReplaceStrOfIndex(const std::string& src, std::int32_t idx, const std::string& newvalue) {
    // idx counts bytes, and newvalue may be of any length.
    if (idx < 0 || static_cast<std::size_t>(idx) >= src.size()) return src;
    std::string out = src;
    out.replace(static_cast<std::size_t>(idx), 1, newvalue);
    return out;
}

std::string Gtools::OIntArrayToStr(const std::vector<std::int32_t>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += '|';
        out += std::to_string(values[i]);
    }
    return out;
}

std::vector<std::int32_t> Gtools::StringToOIntArray(const std::string& text) {
    std::vector<std::int32_t> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        const std::string_view part(text.data() + start, (bar == std::string::npos ? text.size() : bar) - start);
        std::int32_t value = 0;
        const char* first = part.data();
        // from_chars accepts no leading plus sign, so one is skipped here.
        if (!part.empty() && part.front() == '+') ++first;
        const auto [end, ec] = std::from_chars(first, part.data() + part.size(), value);
        // The number must fill its whole part: "1||2", "1|" and "5x" throw, and so does a value
        // beyond 32 bits.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size())
            throw std::invalid_argument("\"" + std::string(part) + "\" is not a 32-bit integer");
        out.push_back(value);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return out;
}

void Gtools::PlayErrSound() { GConfigdata::PlayInterfaceSound("Error"); }
void Gtools::PlayBuySound() { GConfigdata::PlayInterfaceSound("ShopBuy"); }

}  // namespace ardenfall
