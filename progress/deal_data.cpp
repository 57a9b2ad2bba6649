/*
 * Keeps the single timed deal in memory and mirrors it to the preferences as two local dates. Load
 * does its work once until Reset: it takes the stored deal or goes through CreateDeal, which has
 * StartNew set the dates and Save commit them. Stage does the writing, both for Save and for a
 * caller that commits later. The time queries compare Now with the deal's dates in seconds, so
 * replacing the one clock moves them together.
 */
#include "progress/deal_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/prefs/game_prefs.h"
#include "progress/iap.h"

namespace ardenfall {
namespace {

auto Logger() { return engine::logger("deal"); }

const engine::ResetRegistrar resetEntry("DealData", &DealData::Reset);

// Reads 1 to `most` digits at `at`; false when there is none.
bool Digits(std::string_view text, std::size_t& at, int most, int& value) {
    const std::size_t start = at;
    value = 0;
    // Stops after `most` digits and leaves a further one for the next Expect to refuse: "123/" as
    // a month reads 12, then fails on the "3".
    while (at < text.size() && at - start < static_cast<std::size_t>(most) && text[at] >= '0' && text[at] <= '9')
        value = value * 10 + (text[at++] - '0');
    return at > start;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

engine::DateTime DealData::Now() { return now ? now() : engine::localNow(); }

std::string DealData::FormatDate(const engine::DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                  t.second);
    return text;
}

std::optional<engine::DateTime> DealData::ParseDate(std::string_view text) {
    engine::DateTime t;
    std::size_t at = 0;
    if (!Digits(text, at, 2, t.month) || !Expect(text, at, '/') || !Digits(text, at, 2, t.day) ||
        !Expect(text, at, '/'))
        return std::nullopt;
    // Digits also accepts fewer digits, so the distance from here proves that the year has exactly
    // four: "24" is refused, not read as the year 24.
    const std::size_t yearAt = at;
    if (!Digits(text, at, 4, t.year) || at - yearAt != 4) return std::nullopt;
    // A date alone skips this block and keeps the time fields DateTime starts with. Anything after
    // the year must be a full time that ends with the text.
    if (at < text.size()) {
        if (!Expect(text, at, ' ') || !Digits(text, at, 2, t.hour) || !Expect(text, at, ':') ||
            !Digits(text, at, 2, t.minute) || !Expect(text, at, ':') || !Digits(text, at, 2, t.second) ||
            at != text.size())
            return std::nullopt;
    }
    // The month is tested before daysInMonth runs, so that call only sees 1 to 12. The time fields
    // need no lower bound because Digits reads no sign.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > engine::daysInMonth(t.year, t.month) ||
        t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

engine::DateTime DealData::FromSeconds(std::int64_t seconds) {
    std::int64_t days = seconds / 86400, rest = seconds % 86400;
    // Integer division rounds toward zero, so times before 1970 need a borrow: -1 gives day 0 and
    // rest -1, corrected to day -1 and rest 86399.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Civil date from a day count (proleptic Gregorian), the inverse of daysFromCivil.
    const std::int64_t z = days + 719468;
    // Years are counted from 1 March, which puts the leap day last, in eras of 400 years or 146097
    // days. Subtracting 146096 makes the division round down when z is negative.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    engine::DateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts months from March, so January and February are 10 and 11 and belong to the next
    // calendar year. Day 0 gives mp 10: month 1, and 1969 becomes 1970.
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

void DealData::Load() {
    if (hasLoaded) return;
    hasLoaded = true;
    currentDeal.reset();
    auto* prefs = GamePrefs::store();
    if (prefs && prefs->hasKey(kDealKey) && prefs->hasKey(kCreatedKey) && prefs->hasKey(kExpiresKey)) {
        Deal deal;
        bool readable = true;
        for (auto [key, date] :
             {std::pair{kCreatedKey, &deal.dateCreated}, std::pair{kExpiresKey, &deal.dateExpires}}) {
            const std::string text = prefs->getString(key);
            if (text.empty()) continue;  // stays the earliest date: the deal counts as over
            if (auto parsed = ParseDate(text)) *date = *parsed;
            else {
                Logger()->warn("the stored deal date \"{}\" = \"{}\" does not read; a new deal starts", key, text);
                // The loop goes on, so a second unreadable date is logged as well.
                readable = false;
            }
        }
        if (readable) currentDeal = deal;
    }
    // Only the day of the month is compared. A deal that ended earlier today is therefore kept,
    // and IsExpired reports it as over, instead of a fresh one starting.
    if (currentDeal && currentDeal->dateExpires.day == Now().day) return;
    CreateDeal(false);
}

bool DealData::IsExpired() {
    Load();
    if (!currentDeal) return false;
    const std::int64_t t = Now().secondsSinceEpoch();
    // In the exact second of the end the deal does not yet count as expired, although SecondsLeft
    // is already 0.
    return currentDeal->dateExpires.secondsSinceEpoch() - t < 0 || t - currentDeal->dateCreated.secondsSinceEpoch() < 0;
}

std::int64_t DealData::SecondsLeft() {
    if (!currentDeal || IsExpired()) return 0;
    return currentDeal->dateExpires.secondsSinceEpoch() - Now().secondsSinceEpoch();
}

// Unlike SecondsLeft, this keeps its value after the deal has ended.
std::int64_t DealData::Length() {
    if (!currentDeal) return 0;
    return currentDeal->dateExpires.secondsSinceEpoch() - currentDeal->dateCreated.secondsSinceEpoch();
}

void DealData::StartNew() {
    if (!currentDeal) currentDeal.emplace();
    // Read once, so that both dates share one base and differ by exactly the drawn length.
    const engine::DateTime start = Now();
    float r = 0.0f;
    if (draw) r = draw();
    else if (engine::World* world = engine::World::currentOrNull()) r = world->random().value();
    else {
        static engine::Random fallback;
        r = fallback.value();
    }
    r = std::clamp(r, 0.0f, 1.0f);
    // The clamp above bounds the length whatever `draw` returns: 0 gives 720 seconds, 0.5 gives
    // 1620 and 1 gives 2520.
    const auto length = static_cast<std::int64_t>(std::lround((0.2 + 0.5 * r) * 3600.0));
    currentDeal->dateCreated = start;
    // Adding in seconds lets the end roll over midnight, a month or a year.
    currentDeal->dateExpires = FromSeconds(start.secondsSinceEpoch() + length);
}

void DealData::CreateDeal(bool) {
    StartNew();
    Save();
}

void DealData::Stage() {
    auto* prefs = GamePrefs::store();
    if (!currentDeal || !prefs) return;
    // Load only asks whether this key exists and never reads its text; the two dates carry the
    // deal.
    prefs->setString(kDealKey, "{}");
    prefs->setString(kCreatedKey, FormatDate(currentDeal->dateCreated));
    prefs->setString(kExpiresKey, FormatDate(currentDeal->dateExpires));
}

void DealData::Save() {
    if (!currentDeal || !GamePrefs::store()) return;
    Stage();
    // After a failed commit the deal keeps running in memory.
    if (auto saved = GamePrefs::saveAll(); !saved.ok()) Logger()->warn("saving the deal failed: {}", saved.error());
}

std::string DealData::sku() { return InAppBilling::GetCurOffSku(); }

void DealData::Reset() {
    // The stored keys stay, so the next Load can pick the same deal up again.
    currentDeal.reset();
    hasLoaded = false;
    now = nullptr;
    draw = nullptr;
}

}  // namespace ardenfall
