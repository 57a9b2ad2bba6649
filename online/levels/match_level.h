#pragma once
// The level of every online battle. It drives the match loop once per rendered frame (the
// engine's own steps do not run a match), re-drives the start while the match waits for
// the other device and gives up on a room that broke down, watches the relay for a
// stalled or departed peer (the computer then plays the other side and the player may
// end the battle), shows the match messages and the reconnect overlay, and counts down
// the time controller's closed attack. Its template lists one background set per map and
// the statues by statue kind.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/control/level.h"
#include "battle/control/match_layout.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

class MatchLevel : public Level {
public:
    using LevelBack = MatchLevelBack;
    using StatueByType = MatchStatueByType;

    // The messages the level shows.
    static constexpr const char* kNetworkGoBack = "网络问题,正在退出...";
    static constexpr const char* kOtherCancelled = "对方匹配出现问题,正在退出...";
    static constexpr const char* kOpponentLeft = "对方已经离开房间,可以主动结束战斗或者对方由ai接管";
    static constexpr const char* kReconnecting = "正在重连...";
    static constexpr const char* kAttackOpensSuffix = "后可进攻";

    // What the multiplayer client answers (installed by it; none in loop-back): the start
    // check while the match waits, and the room check when the relay stalls (reconnect
    // when this device is offline, else whether the other player is still in the room).
    static inline std::function<void()> checkGameStart;
    static inline std::function<void()> checkReconnect;
    static inline std::function<void()> checkUserInGame;

    // The "MatchLevel" component (with the level's own fields); idempotent.
    static void registerComponents();

    // The running match level, or null.
    static MatchLevel* Current();

    GameType GetGameType() const override { return GameType::MATCH; }
    // The statue of the side's player's statue kind (p1 for team 1, else p2); the first
    // listed when none has it; the side's own template without a list.
    std::shared_ptr<const engine::Template> GetStatue(std::int32_t teamId) const override;
    // The background set of the match's map.
    void LoadBackground() override;
    void update() override;
    // Only once the battle may start.
    void UpdateWinCondition() override;

    // Shows `text` as the match message at the next frame step; it goes 8 s of match time
    // after the last request.
    void ShowMessage(const std::string& text);
    // The relay stalled: reconnect when this device is offline, else check the room.
    void CheckUser();
    // The other player has gone: the message, the match plays on in loop-back with the
    // computer on the other side, and the player may end the battle.
    void OpponentLeft();
    // The time controller's check (every 20 frames): the countdown text and the attack
    // button out of view while attacking is closed.
    void UpdateTimeController();

    std::int32_t frame = 0;
    std::int32_t lastMaxFrame = 0;
    std::int32_t showMessageFrame = 0;
    bool shouldShowMessage = false;
    std::string message;
    std::vector<LevelBack> levelBacks;
    std::string loadingText;
    bool shouldShowLoad = false;
    bool lastShowLoad = false;
    bool openAttack = true;
    std::vector<StatueByType> statues;
    bool LoadStarted = false;
    // The centre tower of the tower rules, and a fog over the field (either may be absent).
    engine::TemplateRef towerPrefab, fogPrefab;
    // The template's layout: the background sets by map, the statues, tower and fog.
    MatchLayout Layout() const { return {levelBacks, statues, towerPrefab, fogPrefab}; }
    // The countdown the panel shows ("01:30后可进攻"), "" while attacking is open.
    std::string attackCountdown;

private:
    void WaitForStart(class GameController& gc);
    void StartLevel();
    void UpdateMessages();
    void UpdateLoadingOverlay();
    void LeaveForLobby(const char* tip);
    bool leaving_ = false;
};

}  // namespace ardenfall
