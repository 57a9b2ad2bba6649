#pragma once
// Calendar dates written in data (a decoration shown from a given day on) and the local
// wall-clock time to compare them with. Parsing is strict: exactly one of these forms,
// nothing before or after, and a real calendar date:
//   "yyyy-mm-dd"              2020-12-24
//   "yyyy-mm-ddThh:mm:ss"     2020-12-24T18:30:00 (24-hour clock)
//   "mm/dd/yyyy"              12/24/2020, the invariant-culture form (month and day may
//                             have one digit: 1/5/2021)
// A date alone stands for its midnight.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Seconds from 1970-01-01 00:00:00 of the same (unzoned) calendar: for ordering and
    // differences between two local times.
    std::int64_t secondsSinceEpoch() const;
    auto operator<=>(const DateTime& o) const { return secondsSinceEpoch() <=> o.secondsSinceEpoch(); }
    bool operator==(const DateTime& o) const { return secondsSinceEpoch() == o.secondsSinceEpoch(); }
};

std::optional<DateTime> parseDateTime(std::string_view text);
bool isLeapYear(int year);
int daysInMonth(int year, int month);
// Days from 1970-01-01 to the date (negative before it); proleptic Gregorian calendar.
std::int64_t daysFromCivil(int year, int month, int day);
// The local wall-clock time now.
DateTime localNow();

}  // namespace engine
