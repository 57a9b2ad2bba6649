#pragma once
// Compiled-in configuration of the channel layer: mode unlock levels, campaign finish
// times, daily reward lists, the holiday and weekend promotion texts, the stock interface
// sounds, the version label, and the start-up preload the main menu's login runs.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "services/gtools.h"
#include "services/qv_callback.h"

namespace ardenfall {

class GConfigdata {
public:
    static constexpr std::int32_t FRAMERATE = 60;
    static constexpr std::int32_t versionid = 20221;
    static constexpr std::int32_t QvDelayMilliseconds = 400;
    // 1 Chinese, 0 otherwise (written by the channel's language rule).
    static inline std::int32_t CurLanguage = 1;
    static inline std::string ChannelGiftcode;
    // The build's version text; the same text the bridge holds.
    static inline std::string& versionId = QvCallback::CurVersionid;
    static inline std::array<std::int32_t, 6> _ModeUnlockedLevelnumDebug = {-1, -1, -1, -1, -1, -1};
    static inline std::array<std::int32_t, 6> _ModeUnlockedLevelnum = {0, 9, 4, 5, 6, 8};
    static inline const std::array<std::string, 7> DailyNum = {"0#50",  "49#1",  "41#1,42#1,0#20", "0#100",
                                                               "49#1",  "0#100", "0#100"};
    static inline const std::array<std::string, 3> ChannelGiftInfo = {
        "0#100|100\u94bb\u77f3", "41#1,42#1|\u6280\u80fdX2", "0#50,41#1,42#1|\u94bb\u77f3+\u6280\u80fd"};
    static inline const std::array<std::array<std::int32_t, 2>, 18> CampaignFinishtime = {{
        {500, 60}, {220, 280}, {185, 255}, {240, 380}, {260, 460}, {180, 240}, {300, 500}, {320, 550}, {320, 550},
        {500, 750}, {260, 400}, {420, 750}, {580, 840}, {480, 650}, {360, 520}, {360, 520}, {300, 480}, {420, 610},
    }};
    // Today's holiday name, set by the preload.
    static inline std::string HolidayName;

    // "V" + the version text.
    static std::string GetVersionShow() { return "V" + QvCallback::CurVersionid; }

    // The campaign progress each game type needs to exceed, by its number (campaign,
    // tournament, endless ghouls, saga, tower, match), for the current channel.
    static const std::array<std::int32_t, 6>& ModeUnlockedLevelnum();
    // Developers and the editor open every mode at once.
    static bool EveryModeOpen();
    // One entry of it; 0 for a type outside the table.
    static std::int32_t ModeUnlockedLevelnumOf(std::int32_t gametype);

    // The holiday on a date, "" on none.
    static std::string HolidayNameOn(const LocalDateTime& date);
    static std::string GetHolidayName() { return HolidayNameOn(Gtools::Now()); }
    static bool IsHoliday() { return !HolidayName.empty(); }
    static bool IsWeekendAt(const LocalDateTime& time);
    static bool IsWeekend() { return IsWeekendAt(Gtools::Now()); }
    static bool IsNoSupportDouble() { return QvCallback::IsNoSupportDouble(); }
    // The double-gems promotion's title and its tip line; "" while none applies.
    static std::string GetPurchaseDoubleName();
    static std::string GetPurchaseDoubleTip();
    // Whether the player has bought before; the store installs it.
    static inline std::function<bool()> havePayed;
    static bool isNotMobilePlatform() { return QvCallback::IsEditor(); }

    static void PlayButtonSound() { PlayInterfaceSound("BUTTON_Spring_Press_mono"); }
    static void PlayErrSound() { PlayInterfaceSound("Error"); }
    static void PlayGemsEngoughSound() { PlayInterfaceSound("BuyItem"); }
    static void PlayGemsNotEngoughSound() { PlayInterfaceSound("Error"); }
    static void PlayBuyDragend() { PlayInterfaceSound("arrowHitMetal"); }
    // The sound service sits above this layer; it installs how an interface sound plays.
    static inline std::function<void(const std::string& sound)> playInterfaceSound;
    static void PlayInterfaceSound(const std::string& sound) {
        if (playInterfaceSound) playInterfaceSound(sound);
    }

    // The steps of the preload that live in the layers above; the game installs them.
    struct PreloadSteps {
        std::function<void()> initUnitUnlockData;  // the unit unlock table
        std::function<void()> initUnitLockData;    // the unit table
        std::function<void()> setupAtGameOpen;     // the once-per-process set-up
        std::function<void()> loadShopSaveData;
        std::function<void()> initRemoteConfig;
        std::function<void()> initInAppBilling;
        std::function<void()> loadDealData;
        std::function<void()> initPersonalityTexts;
        std::function<void()> createTeamSaveData;  // when none is held yet
        std::function<void()> buildTextTables;
    };
    // Unset text steps build the built-in text tables themselves.
    static inline PreloadSteps preloadSteps;
    // The preload of the main menu's login: every step in its fixed order; a failure inside
    // one ends the preload there and reaches the caller, the later steps do not run.
    static void preloadData();
    // Installed by the menus (kept for the older wiring): the once-per-process set-up.
    static inline std::function<void()> setupAtGameOpen;

    // Static defaults again (between tests).
    static void Reset();
};

}  // namespace ardenfall
