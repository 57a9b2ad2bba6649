#pragma once
// The main menu's pieces of other platforms' social services. On this desktop game there is
// no sign-in: the phone builds' leaderboard and sign-in buttons hide themselves, and a
// leaderboard button opens whatever view the game installs (none by default).
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class IOSMainMenu : public engine::Component {
public:
    engine::Object* leaderboardButton = nullptr;
    engine::Object* signinButton = nullptr;

    IOSMainMenu() = default;
    IOSMainMenu(const IOSMainMenu& o)
        : Component(o), leaderboardButton(o.leaderboardButton), signinButton(o.signinButton) {}
    void start() override;
};

class GooglePlayMainMenu : public engine::Component {
public:
    static inline GooglePlayMainMenu* instance = nullptr;
    engine::Object* googleLeaderboardButton = nullptr;
    engine::Object* googleLoginButton = nullptr;
    engine::Object* avatarPanel = nullptr;
    bool wasPreviouslyNotLoggedIn = true;
    bool hasSetupAvatar = false;

    GooglePlayMainMenu() = default;
    GooglePlayMainMenu(const GooglePlayMainMenu& o)
        : Component(o), googleLeaderboardButton(o.googleLeaderboardButton), googleLoginButton(o.googleLoginButton),
          avatarPanel(o.avatarPanel) {}
    void start() override;
    void onDestroy() override;
};

class GooglePlayManager : public engine::Component {
public:
    static inline bool _isInited = false;
    static inline GooglePlayManager* Instance = nullptr;
};

class AndroidLeaderboardButton : public engine::Component {
public:
    // The platform's leaderboard view; unset: nothing opens.
    static inline std::function<void()> openLeaderboardView;

    void start() override;
    void OpenLeaderboard();
};

void RegisterPlatformMenuPieces();

}  // namespace ardenfall
