#pragma once
// Configuration constants of the channel layer, the mode unlock levels, the interface's
// stock sounds and the start-up preload.
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace ardenfall {

class GConfigdata {
public:
    // The current version id of the channel layer (the build's version text).
    static inline std::string versionId = "2024.1.5";
    // "V" + the current version id.
    static std::string GetVersionShow() { return "V" + versionId; }

    // The campaign progress each game type needs to exceed, by its number (campaign,
    // tournament, endless ghouls, saga, tower, match), for the current channel.
    static std::array<std::int32_t, 6> ModeUnlockedLevelnum();
    // Developers and the editor open every mode at once.
    static bool EveryModeOpen();
    // One entry of it; 0 for a type outside the table.
    static std::int32_t ModeUnlockedLevelnumOf(std::int32_t gametype);

    // The double-purchase promotion's title; "" while no promotion runs.
    static std::string GetPurchaseDoubleName() { return purchaseDoubleName; }
    static inline std::string purchaseDoubleName;

    static void PlayButtonSound() { PlayInterfaceSound("BUTTON_Spring_Press_mono"); }
    static void PlayErrSound() { PlayInterfaceSound("Error"); }
    // The sound service sits above this layer; it installs how an interface sound plays.
    static inline std::function<void(const std::string& sound)> playInterfaceSound;
    static void PlayInterfaceSound(const std::string& sound) {
        if (playInterfaceSound) playInterfaceSound(sound);
    }

    // The configuration preload of the main menu's login. Its once-per-process set-up lives
    // with the menus, which install it.
    static void preloadData();
    static inline std::function<void()> setupAtGameOpen;
};

// Small stock calls of the channel layer.
class Gtools {
public:
    static void PlayErrSound() { GConfigdata::PlayInterfaceSound("Error"); }
    static void PlayBuySound() { GConfigdata::PlayInterfaceSound("ShopBuy"); }
    // A draw of 0..99 is at most `percent` (interface pacing only, never a battle's).
    static bool IsInRandom(std::int32_t percent) {
        static std::minstd_rand draws{std::random_device{}()};
        return static_cast<std::int32_t>(draws() % 100) <= percent;
    }
};

}  // namespace ardenfall
