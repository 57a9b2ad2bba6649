#pragma once
// The game's battle hooks with a chosen tournament avatar and a record of what the battle
// asked for, installed for the life of the object (the hooks before it come back after).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/root/game_battle_hooks.h"

namespace ardenfall::testing_support {

class RecordingHooks : public GameBattleHooks {
public:
    RecordingHooks() : previous_(&Hooks()) { InstallBattleHooks(this); }
    ~RecordingHooks() override { InstallBattleHooks(previous_); }

    AvatarType avatar = AvatarType::NONE;
    std::vector<BattleAchievement> unlocked;
    std::vector<Unit*> steered;  // every SteerUnit, null for letting go

    AvatarType TournamentAvatar() const override { return avatar; }
    void UnlockAchievement(BattleAchievement achievement) override { unlocked.push_back(achievement); }
    void SteerUnit(Unit* unit) override {
        steered.push_back(unit);
        GameBattleHooks::SteerUnit(unit);
    }

private:
    BattleHooks* previous_;
};

// The same, with campaign upgrade levels by key and the tournament flag for the kinds'
// offline rules.
class UpgradeLevelHooks : public RecordingHooks {
public:
    std::map<std::string, std::int32_t, std::less<>> levels;
    bool tournament = false;
    std::int32_t UpgradeLevel(std::string_view key) const override {
        auto it = levels.find(key);
        return it == levels.end() ? 0 : it->second;
    }
    bool IsInTournamentMode() const override { return tournament; }
};

}  // namespace ardenfall::testing_support
