// The main of the game folders' tests: the cases run in the game as the app wires it.
#include <gmock/gmock.h>

#include "app/root/game_wiring.h"
#include "platform/settings/settings.h"
#include "progress/iap.h"
#include "startup/game_settings.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    ardenfall::InstallGameWiring();
    // A game started by a test never settles orders at a store the developer runs on the
    // default port; the store's own tests point it at the server they start.
    ardenfall::AddSettingsHook(
        [](const platform::Settings&) { ardenfall::InAppBilling::settings.serverUrl = "http://127.0.0.1:1"; });
    return RUN_ALL_TESTS();
}
