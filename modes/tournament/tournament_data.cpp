#include "modes/tournament/tournament_data.h"

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"

namespace ardenfall {

void TournamentData::InitSpData() {
    if (isloaded) return;
    isloaded = true;
    engine::logger("modes")->debug("tournament portraits asked for");
}

void TournamentData::Load() {
    if (loadRequested_) return;
    loadRequested_ = true;
    engine::logger("modes")->debug("tournament record asked for");
}

namespace {
const engine::ResetRegistrar resetEntry("TournamentData", &TournamentData::ResetSession);
}  // namespace

void TournamentData::ResetSession() {
    isloaded = false;
    loadRequested_ = false;
}

}  // namespace ardenfall
