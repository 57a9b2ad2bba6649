#pragma once
// The replay interface: a side panel for each side (gold, population, the stance it holds
// and its build buttons with their queues) and the playback controls (slower, faster,
// pause, resume, quit) with the elapsed and total time and a progress bar. The partner
// panel of two-against-two matches is the same kind of side panel for one player.
//
// The widgets live in the component's canvas and are found by name when it wakes (see
// BindWidgets); a panel's parts are found under the panel's widget.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/core/template.h"
#include "engine/ui/fwd.h"

namespace engine::ui {
class Button;
class CanvasComponent;
}  // namespace engine::ui

namespace ardenfall {

class HudUnitButton;

// One side's panel: its texts, the five stance indicators and the row its build buttons go in.
struct SidePanel {
    engine::ui::Text* pop = nullptr;
    engine::ui::Text* gold = nullptr;
    engine::ui::Widget* towerAttackButton = nullptr;
    engine::ui::Widget* towerDefendButton = nullptr;
    engine::ui::Widget* attackButton = nullptr;
    engine::ui::Widget* defendButton = nullptr;
    // Marks garrison.
    engine::ui::Widget* grassButton = nullptr;
    engine::ui::Widget* matchUnitButtons = nullptr;

    // Finds the parts by name under `root` ("Pop", "Gold", "TowerAttack", "TowerDefend",
    // "Attack", "Defend", "Garrison", "Units").
    void Bind(const engine::ui::Widget& root);
    // The indicator shown, or null when all five are hidden.
    engine::ui::Widget* ShownIndicator() const;
    void HideStance() const;
    // Plain display: garrison, defend or attack.
    void ShowStance(Team::Stance stance) const;
    // Tower-aware display for a side whose tower stands at towerX, facing `direction`.
    void ShowStance(Team::Stance stance, float towerX, std::int32_t direction, float lastPoint) const;
    void ShowInfo(std::int32_t gold, std::int32_t population) const;
};

class FightBackController : public engine::Component {
public:
    using UserInfo = SidePanel;

    // The scene's replay interface (it stays inactive outside a replay), or null.
    static inline FightBackController* Instance = nullptr;

    // The speeds playback moves between, and the text the speed shows ("X  0.5").
    static constexpr float kSlowest = 0.5f;
    static constexpr float kFastest = 2.0f;
    static std::string SpeedText(float speed);
    // "mm:ss/mm:ss" and the bar's fill for a replay `gameTime` seconds long at `seconds`;
    // a length of 0 or less shows a full bar.
    static std::string TimeText(std::int32_t seconds, std::int32_t gameTime);
    static float BarFill(std::int32_t seconds, std::int32_t gameTime);
    // The kind a loadout entry names; NONE for an unknown name (numbers are not names).
    static UnitType KindByName(std::string_view name);

    // The canvas of the normal HUD, hidden while a replay plays (unset: the HUD's own canvas
    // is switched off).
    engine::Object* mainHeightCanvas = nullptr;
    UserInfo friendlyUser;
    UserInfo enemyUser;
    Team* friendlyTeam = nullptr;
    Team* enemyTeam = nullptr;
    float friendlyLastPoint = 0.0f;
    float enemyLastPoint = 0.0f;
    engine::TemplateRef matchUnitButton;
    std::vector<HudUnitButton*> hudUnitButtons;
    engine::ui::Widget* slowButton = nullptr;
    engine::ui::Widget* quikButton = nullptr;
    engine::ui::Text* speed = nullptr;
    engine::ui::Text* time = nullptr;
    engine::ui::Image* ProcessBar = nullptr;
    float lastSpeed = 1.0f;
    // The canvas the widgets are found in (the object's own when not set).
    engine::ui::CanvasComponent* canvas = nullptr;
    // The buttons CreateHudBuildButton made, in order.
    std::vector<HudUnitButton*> createdButtons;

    // The "FightBackController" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void update() override;
    void onDestroy() override;
    void BindWidgets();

    // Both panels shown as defending, the normal HUD hidden, and each side's build buttons
    // from its player's loadout ("unitTypes").
    void UpdateHud(const FightBack& fightBack);
    // The per-frame refresh of both panels and, on the replay level, the controls.
    void UpdateLogic();

    void UpdateStance(const Team& team, float lastPoint, const UserInfo& panel) const;
    void UpdateStance(const Team& team, Team::Stance stance, const UserInfo& panel) const;
    void HideStance(const UserInfo& panel) const;
    void UpdateInfo(const Team& team, const UserInfo& panel) const;
    // Null for NONE or without a template or row.
    HudUnitButton* CreateHudBuildButton(UnitType type, Team* team, engine::ui::Widget* parent);

    // Playback controls; all but Quit act only on the replay level.
    void Quick();
    void Solw();
    void Pause();
    void Continue();
    void Quit();

private:
    // The replay level's speed, or null when another level plays.
    static float* PlaybackSpeed();
    void RefreshSide(Team* team, float& lastPoint, const UserInfo& panel) const;
    void RefreshControls();
};

// The partner panel of a two-against-two match: one player of a side (id 1 reads gold,
// population and stance, other ids their second-player twins).
class MatchMultipleHud : public engine::Component {
public:
    SidePanel panel;
    engine::TemplateRef matchUnitButton;
    engine::ui::CanvasComponent* canvas = nullptr;
    std::vector<HudUnitButton*> createdButtons;

    // The "MatchMultipleHud" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void BindWidgets();

    void UpdateInfo(const Team& team, std::int32_t id) const;
    void UpdateStance(const Team& team, float lastPoint, std::int32_t id) const;
    void UpdateStance(const Team& team, Team::Stance stance) const;
    void HideStance() const;
    HudUnitButton* CreateHudBuildButton(UnitType type, Team* team, std::int32_t id);
};

}  // namespace ardenfall
