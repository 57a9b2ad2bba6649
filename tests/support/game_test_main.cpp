// The main of the game folders' tests: the cases run in the game as the app wires it.
#include <gmock/gmock.h>

#include "app/root/game_wiring.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    ardenfall::InstallGameWiring();
    return RUN_ALL_TESTS();
}
