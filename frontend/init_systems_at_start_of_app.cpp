/*
 * Runs the start-up steps in a fixed order on the first call of SetupAtGameOpen(); _hasSetup turns
 * later calls into no-ops until Reset() clears it.
 */
#include "frontend/init_systems_at_start_of_app.h"

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "frontend/loading_screen.h"
#include "progress/shop_data.h"
#include "progress/skin_shop_controller.h"
#include "startup/ardenfall_analytics.h"
#include "texts/lang_special.h"

namespace ardenfall {

void InitSystemsAtStartOfApp::SetupAtGameOpen() {
    if (_hasSetup) return;
    // Set before the work, so a call that comes back in from one of the steps returns at once.
    _hasSetup = true;
    engine::logger("frontend")->info("start-up reached the main menu after {:.2f} s",
                                     engine::World::current().time().realtimeSinceStartup());
    ArdenfallAnalytics::Init();
    LoadingScreen::CreateLoadingScreen();
    ShopLoader::Load();
    (void)SkinShopController::Instance();
    // The opponents' Chinese lines, and the built-in tables ready before any screen asks.
    LangSpecial::InitPersonalityTipChineseMsg();
    LangSpecial::GetNeedTransMsgConf();
    engine::World::current().time().setTargetFrameRate(60);
}

namespace {
// Hands Reset() to the reset registry during static initialisation; once it has run, the next
// SetupAtGameOpen() performs every step again.
const engine::ResetRegistrar resetEntry("InitSystemsAtStartOfApp", &InitSystemsAtStartOfApp::Reset);
}  // namespace

}  // namespace ardenfall
