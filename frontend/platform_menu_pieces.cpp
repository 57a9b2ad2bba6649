/*
 * Hides the phone buttons when their components start, keeps a pointer to the current
 * GooglePlayMainMenu and passes leaderboard presses to an installable callback. Registration makes
 * the components, their object fields and OpenLeaderboard known by name.
 */
#include "frontend/platform_menu_pieces.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"

namespace ardenfall {

namespace {
// Statics outlive the objects they point to, so a reset has to clear them by hand.
const engine::ResetRegistrar resetEntry("platform menu pieces", [] {
    GooglePlayMainMenu::instance = nullptr;
    GooglePlayManager::_isInited = false;
    GooglePlayManager::Instance = nullptr;
});
}  // namespace

void IOSMainMenu::start() {
    // Either button may be left unset; a null one is skipped.
    for (engine::Object* o : {leaderboardButton, signinButton})
        if (o) o->setActive(false);
}

void GooglePlayMainMenu::start() { instance = this; }

void GooglePlayMainMenu::onDestroy() {
    // If another menu has started since, the pointer is that menu's and must survive this one's
    // end.
    if (instance == this) instance = nullptr;
}

void AndroidLeaderboardButton::start() { gameObject().setActive(false); }

void AndroidLeaderboardButton::OpenLeaderboard() {
    // Calling an empty std::function throws, hence the test.
    if (openLeaderboardView) openLeaderboardView();
}

void RegisterPlatformMenuPieces() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<IOSMainMenu>("IOSMainMenu")
        .field("leaderboardButton", &IOSMainMenu::leaderboardButton)
        .field("signinButton", &IOSMainMenu::signinButton);
    registry.add<GooglePlayMainMenu>("GooglePlayMainMenu")
        .field("googleLeaderboardButton", &GooglePlayMainMenu::googleLeaderboardButton)
        .field("googleLoginButton", &GooglePlayMainMenu::googleLoginButton)
        .field("avatarPanel", &GooglePlayMainMenu::avatarPanel);
    registry.add<GooglePlayManager>("GooglePlayManager");
    registry.add<AndroidLeaderboardButton>("AndroidLeaderboardButton")
        .method("OpenLeaderboard", &AndroidLeaderboardButton::OpenLeaderboard);
}

}  // namespace ardenfall
