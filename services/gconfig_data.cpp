/*
 * Answers which level unlocks each game mode and which promotional label a gem purchase carries on
 * a given date, and runs the start-up steps in a fixed order. preloadData stores the holiday name
 * first, and the label functions later read that stored name. The unlock table is shared static
 * state that lookups may raise and Reset puts back.
 */
#include "services/gconfig_data.h"

#include "engine/core/reset_registry.h"
#include "platform/loc/localizer.h"
#include "texts/lang_special.h"

namespace ardenfall {

// Debug and editor runs get a separate table. Otherwise modes unlocked with gems have their entry
// overwritten in the shared table, for example mode 3 goes from 5 to 9.
const std::array<std::int32_t, 6>& GConfigdata::ModeUnlockedLevelnum() {
    if (EveryModeOpen()) return _ModeUnlockedLevelnumDebug;
    if (QvCallback::IsChannelOfNeedUserMoneyLockLevel()) {
        // Written once; they stay for the run.
        if (QvCallback::IsGamemodeOfUnlockUseGems(3)) _ModeUnlockedLevelnum[3] = 9;
        if (QvCallback::IsGamemodeOfUnlockUseGems(4)) _ModeUnlockedLevelnum[4] = 11;
        if (QvCallback::IsGamemodeOfUnlockUseGems(5)) _ModeUnlockedLevelnum[5] = 12;
    }
    return _ModeUnlockedLevelnum;
}

bool GConfigdata::EveryModeOpen() { return QvCallback::IsDebug() || QvCallback::IsEditor(); }

// A mode outside the table yields 0 instead of reading past the array.
std::int32_t GConfigdata::ModeUnlockedLevelnumOf(std::int32_t gametype) {
    const auto& levels = ModeUnlockedLevelnum();
    if (gametype < 0 || gametype >= static_cast<std::int32_t>(levels.size())) return 0;
    return levels[static_cast<std::size_t>(gametype)];
}

std::string GConfigdata::HolidayNameOn(const LocalDateTime& date) {
    struct Span {
        LocalDateTime first, last;  // year 0: every year
        const char* name;
    };
    // Spans are compared as calendar dates, both ends included.
    static const Span kSpans[] = {
        {{0, 1, 1}, {0, 1, 1}, "\u5143\u65e6"},
        {{0, 4, 30}, {0, 5, 3}, "\u4e94\u4e00"},
        {{0, 10, 1}, {0, 10, 7}, "\u56fd\u5e86"},
        {{2024, 9, 15}, {2024, 9, 17}, "\u4e2d\u79cb\u8282"},
        {{2024, 2, 8}, {2024, 2, 21}, "\u6625\u8282"},
        {{2024, 2, 24}, {2024, 2, 24}, "\u5143\u5bb5"},
        {{2024, 6, 10}, {2024, 6, 10}, "\u7aef\u5348"},
    };
    for (const Span& s : kSpans) {
        // A yearless span takes the year of the date asked about: 2 May 2025 gives 20250430 <=
        // 20250502 <= 20250503, a match. Both ends use the same year, so a span must not cross New
        // Year.
        const std::int32_t year = s.first.year == 0 ? date.year : s.first.year;
        const std::int32_t at = date.yyyymmdd();
        const std::int32_t from = year * 10000 + s.first.month * 100 + s.first.day;
        const std::int32_t to = year * 10000 + s.last.month * 100 + s.last.day;
        if (from <= at && at <= to) return s.name;
    }
    return "";
}

// Day 5 counts only from 17:00 on; at 16:59 it is still a working day.
bool GConfigdata::IsWeekendAt(const LocalDateTime& time) {
    const std::int32_t day = time.weekday();
    return day == 0 || day == 6 || (day == 5 && time.hour >= 17);
}

namespace {
// An unset hook counts as no earlier purchase.
bool boughtBefore() { return GConfigdata::havePayed && GConfigdata::havePayed(); }
}  // namespace

// Other languages get one fixed label before any date is checked. After that a holiday wins over a
// weekend, and the first-purchase label comes last; an empty result means no label.
std::string GConfigdata::GetPurchaseDoubleName() {
    if (IsNoSupportDouble()) return "";
    if (::platform::Localizer::global().currentLanguage() != "Chinese (Simplified)") return "GemsX2";
    if (IsHoliday()) return HolidayName + "\u7279\u60e0";
    if (IsWeekend()) return "\u5468\u672b\u7279\u60e0";
    if (boughtBefore()) return "";
    return "\u9996\u5145\u53cc\u500d";
}

std::string GConfigdata::GetPurchaseDoubleTip() {
    if (IsHoliday()) return HolidayName + "\u671f\u95f4,\u53cc\u500d\u7279\u60e0";
    if (IsWeekend()) return "\u5468\u672b\u6765\u4e86,\u53cc\u500d\u7279\u60e0";
    if (boughtBefore()) return "";
    return "\u9996\u51b2\u53cc\u500d,\u4f18\u60e0\u591a\u591a";
}

void GConfigdata::preloadData() {
    HolidayName = GetHolidayName();
    const PreloadSteps& s = preloadSteps;
    // Steps without a function are skipped, so a partly filled preloadSteps still runs the others
    // in order.
    auto run = [](const std::function<void()>& step) {
        if (step) step();
    };
    run(s.initUnitUnlockData);
    run(s.initUnitLockData);
    run(s.setupAtGameOpen ? s.setupAtGameOpen : setupAtGameOpen);
    run(s.loadShopSaveData);
    run(s.initRemoteConfig);
    run(s.initInAppBilling);
    run(s.loadDealData);
    run(s.initPersonalityTexts ? s.initPersonalityTexts : std::function<void()>([] { LangSpecial::InitPersonalityTipChineseMsg(); }));
    run(s.createTeamSaveData);
    run(s.buildTextTables ? s.buildTextTables : std::function<void()>(&LangSpecial::GetNeedTransMsgConf));
}

namespace {
const engine::ResetRegistrar resetEntry("GConfigdata", &GConfigdata::Reset);
}  // namespace

void GConfigdata::Reset() {
    CurLanguage = 1;
    HolidayName.clear();
    _ModeUnlockedLevelnum = {0, 9, 4, 5, 6, 8};
}

}  // namespace ardenfall
