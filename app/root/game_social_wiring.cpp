// The social service as the game reaches it: user-data changes queued and sent to the game
// host's user-data endpoint beside the frames, and the endless mode's new best put in the
// online profile's ranking record and sent as a ranking change.
#include "app/root/game_wiring.h"
#include "battle/ports/social_port.h"
#include "engine/core/world.h"
#include "modes/endless_ghouls_controller.h"
#include "online/profile/match_data.h"
#include "platform/settings/settings.h"
#include "social/user_data_changes.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"

namespace ardenfall {

namespace {

UserDataChanges& Changes() {
    static UserDataChanges changes;
    return changes;
}

void ReportBestDays(std::int32_t best) {
    MatchData& profile = MatchData::Instance();
    profile.singleRankData["timeDays_NORMAL"] = best;
    profile.Save();
    Social().ChangeServerData(14, profile.userId,
                              nlohmann::json{{"rankType", "survivedDays"}, {"singleRankData", best}});
}

}  // namespace

void InstallGameSocialWiring() {
    // The port again each time (a test may have put the inert one back); the hooks once.
    InstallSocialPort(&Changes());
    static bool installed = false;
    if (installed) return;
    installed = true;
    AddSettingsHook([](const platform::Settings& settings) { Changes().Configure(settings.gameUrl(""), settings.publisher.caFile); });
    AddGameStartHook([](const GameStartOptions&) {
        if (engine::World* world = engine::World::currentOrNull()) world->addFrameHooks(&Changes());
    });
    EndlessGhoulsController::reportBestDays = ReportBestDays;
}

UserDataChanges& GameUserDataChanges() { return Changes(); }

}  // namespace ardenfall
