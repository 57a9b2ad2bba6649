#pragma once
// The endless nights' widgets in the battle: an alert the first time a watched undead kind
// crosses the enemy's wall (tapping it pauses the battle on the kind's panel), the counts
// of the player's surviving units by kind, and objects shown by the night's number.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class Team;

class EndlessGhoulsNewUnitMenu;

// The alerts of a night, in the canvas of the manager's object: widgets "Alerts/Alert0" ..
// (tap controls, each with a picture "Image").
class EndlessDeadAlertManager : public engine::Component {
public:
    static constexpr std::array<UnitType, 8> unitsToCheckFor{
        UnitType::ZOMBIE,      UnitType::ZOMBIE_RISER, UnitType::ZOMBIE_THROWER, UnitType::ZOMBIE_RUNNER,
        UnitType::ZOMBIE_TANK, UnitType::ZOMBIE_TUL,   UnitType::ZOMBIE_LEADER,  UnitType::ZOMBIE_TANK_LEADER};
    static constexpr const char* kAlerts = "Alerts";
    static constexpr const char* kTemplate = "Assets/Resources_moved/endless/EndlessAlerts.template";

    // The night level puts the alerts (and their kind panel) into its battle at set-up; null
    // when the template cannot be loaded.
    static EndlessDeadAlertManager* PlaceInBattle();

    static std::string DiscoveredKey(UnitType kind) { return "EndlessDeadDiscovered_" + std::string(to_string(kind)); }

    struct Alert {
        engine::ui::Button* button = nullptr;
        engine::ui::Image* image = nullptr;
    };
    std::vector<Alert> alerts;
    bool isStart = false;

    // Not yet announced in this run, and a unit of the kind stands past the enemy's wall
    // on the player's side.
    static bool ShouldShowNotificationForUnit(UnitType kind, const Team* enemy);
    bool ShouldShowNotificationForUnit(UnitType kind) const;
    // One check: at most one new alert; the kind announced, if any.
    std::optional<UnitType> CheckNotifications(const Team* enemy);
    void CheckNotifications();
    // The start-up once the battle may start: on a night the alerts hide and the checks run
    // every second; elsewhere the manager hides.
    void Arm(bool endlessNight);

    void awake() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    void Bind();
    bool bound_ = false;
};

// The panel that introduces a kind, on the widget "Panel" of its object's canvas; it opens
// with its own animation on unscaled time, so it moves while the battle is paused.
class EndlessGhoulsNewUnitMenu : public engine::Component {
public:
    struct UnitData {
        UnitType type = static_cast<UnitType>(0);
        std::string title;
        std::string description;
        std::string points;
        // The kind's picture: the colour of its badge.
        std::optional<engine::Color> notificationImage;
        std::optional<engine::Color> actionImage;
    };
    static inline EndlessGhoulsNewUnitMenu* instance = nullptr;

    std::vector<UnitData> units;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* description = nullptr;
    engine::ui::Text* points = nullptr;
    engine::ui::Image* preview = nullptr;

    // Fills and shows the panel for the kind and pauses the battle; false for a kind
    // without a record.
    bool Show(UnitType kind);
    void Hide();
    UnitData GetNewUnitData(UnitType kind) const;
    bool shown() const;

    void awake() override;
    void update() override;
    // The panel follows the object's scale, which its opening animation moves.
    void lateUpdate() override;
    void onDestroy() override;
    static void registerComponent();

private:
    void Bind();
    void SetShown(bool shown);
    void Opened();
    bool bound_ = false;
    bool shown_ = false;
    bool opening_ = false;
};

// The player's living units by kind, one row per record: rows "Rows/Row0" .. in the
// object's canvas, each with a picture "Image" and a count "Text".
class EndlessDeadSurvivorsDisplay : public engine::Component {
public:
    struct UnitShowData {
        UnitType type = UnitType::NONE;
        std::vector<UnitType> smuggledInTypes;
        std::optional<engine::Color> sprite;
    };
    std::vector<UnitShowData> unitsToShow;

    // Fills the rows from the friendly team (no team: nothing changes).
    void Fill(const Team* friendly);
    static std::string CountText(std::int32_t count) { return "x" + std::to_string(count); }

    void onEnable() override;
    static void registerComponent();

private:
    struct Row {
        engine::ui::Widget* row = nullptr;
        engine::ui::Image* image = nullptr;
        engine::ui::Text* text = nullptr;
    };
    std::vector<Row> rows_;
    bool bound_ = false;
};

// Shows or hides its object once, in the first frame with a level, by whether it is an
// endless night and by the night's number.
class EndlessGhoulsConditionalShow : public engine::Component {
public:
    std::int32_t levelToShowAt = 0;
    bool onlyIfNotEndlessGhouls = false;
    bool onlyIfEndlessGhouls = false;
    bool showForAllAbove = false;
    bool hasInit = false;

    // Whether the object shows; `night` is the night played, counted from 1.
    bool Decide(bool endlessNight, std::int32_t night) const;
    void update() override;
    static void registerComponent();
};

// The endless nights' battle widgets; idempotent.
void RegisterEndlessAlertComponents();

}  // namespace ardenfall
