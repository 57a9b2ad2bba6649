// Dates come from scene data: whatever the text, the parser answers without crashing, and
// every date it accepts is a real calendar day that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "engine/core/date_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto d = engine::parseDateTime(text);
    if (!d) return 0;
    if (d->month < 1 || d->month > 12 || d->day < 1 || d->day > engine::daysInMonth(d->year, d->month) ||
        d->hour > 23 || d->minute > 59 || d->second > 59)
        __builtin_trap();
    char iso[80];  // room for any int in each field
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", d->year, d->month, d->day, d->hour, d->minute,
                  d->second);
    auto again = engine::parseDateTime(iso);
    if (!again || !(*again == *d)) __builtin_trap();
    return 0;
}
