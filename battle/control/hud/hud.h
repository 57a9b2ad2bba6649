#pragma once
// The battle's heads-up display: one component on the HUD canvas's object. It holds the
// in-battle interface elements, sets up the build buttons for the level and the player's
// unit team, turns presses into battle commands (BattleCommands: offline they apply at once,
// in a match they are sent), keeps the gold and population texts current and picks the
// control panel of the steered unit.
//
// Widgets of the HUD canvas are found by name when the HUD wakes (see BindWidgets); other
// parts (menus, result screens, the spell bar) are objects of the scene set as fields.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/joystick.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/match/logic_frame_listener.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/core/template.h"
#include "engine/core/vec3.h"
#include "engine/render/color.h"
#include "engine/ui/fwd.h"
#include "engine/ui/toggle.h"

namespace engine {
class Animator;
class MobileBlur;
}
namespace engine::ui {
class Button;
class CanvasComponent;
class Toggle;
}  // namespace engine::ui

namespace ardenfall {

class Team;
// Built by other parts of the battle interface.
class StartOfGameScroll;
class UnitUnlocked;
class HudInventory;
class WinMenu;
class LevelRewardPanel;
class TutorialMessage;
class BattleRewardPannel;
class FightBackController;
class MatchMultipleHud;
class SelectSkillCastingPoint;
class QuickPay;
class ArcherControls;

// A HUD element's animation state machine, as far as the battle rules drive it: the
// triggers it was given, in order.
class HudAnimator {
public:
    void SetTrigger(std::string_view trigger) { triggers.emplace_back(trigger); }
    std::vector<std::string> triggers;
};

// A HUD panel with one label: the panel (an object, a widget, or both) and the label's
// text. The HUD copies `text` into `label` when it changes.
struct HudPanel {
    engine::Object* object = nullptr;
    engine::ui::Widget* widget = nullptr;
    engine::ui::Text* label = nullptr;
    std::string text;
    // Nothing without an object or widget.
    void SetActive(bool active) const;
    bool IsActive() const;
};

// A stance control of the HUD: its toggle or button widget, its object (when it has one)
// and the animator that plays on it.
struct HudStanceButton {
    engine::Object* object = nullptr;
    engine::Component* animator = nullptr;
    engine::ui::Toggle* toggle = nullptr;
    engine::ui::Button* button = nullptr;
    void SetShown(bool shown) const;
    bool IsShown() const;
};

class Hud : public engine::Component {
public:
    static Hud* Instance;

    // --- elements (declaration order of the HUD's data) ---
    engine::ui::Text* gold = nullptr;
    engine::ui::Text* population = nullptr;
    // HUD areas tutorial levels switch.
    engine::ui::Widget* leftHudPanel = nullptr;
    engine::ui::Widget* economyHudPanel = nullptr;
    engine::ui::Widget* rightHudBackingPanel = nullptr;
    engine::ui::Widget* rightHudStrategyButtons = nullptr;
    // The archer tutorial hint; hidden at start.
    engine::ui::Widget* rodurivuShootTutorial = nullptr;
    // What SetCanvasActive switches: widget groups (blocks raycasts, interactable) and
    // whole canvases (take pointers or not).
    std::vector<engine::ui::Widget*> canvasGroups;
    std::vector<engine::ui::CanvasComponent*> canvases;
    engine::ui::CanvasComponent* controlsCanvas = nullptr;

    // The fixed step visits them in this order: sword, miner, archer, spear, mage, giant.
    Controls* zazevovaroControls = nullptr;
    Controls* minerControls = nullptr;
    Controls* raruzezeControls = nullptr;
    // An ArcherControls (a Controls) when the scene has one.
    Controls* archerControls = nullptr;
    Controls* dorururuControls = nullptr;
    Controls* giantControls = nullptr;
    Controls* currentControls = nullptr;

    // The start-of-battle scroll's object; closing it starts an offline battle.
    engine::Object* startOfGameScroll = nullptr;
    StartOfGameScroll* startOfGameScrollComponent = nullptr;
    // The level's goal (levelObjectivePanel / levelObjectiveText), shown by the battle controller.
    HudPanel levelObjective;

    engine::Object* pauseMenu = nullptr;
    engine::Object* unitUnlockedMenu = nullptr;
    UnitUnlocked* unitUnlocked = nullptr;
    engine::Object* winScreen = nullptr;
    WinMenu* winMenu = nullptr;
    engine::Object* defeatScreen = nullptr;
    engine::Object* endlessGhoulsDefeatScreen = nullptr;

    // Slot 0 MINER, 1 ZAZEVOVARO, 2 ARCHER, 3 RARUZEZE, 4 DORURURU, 5 GIANT.
    std::array<HudUnitButton*, 6> unitBuildButtons{};
    engine::ui::Button* deselectButton = nullptr;
    engine::ui::Widget* selectedUnit = nullptr;
    // The stance toggles; a match mirrors them for the right-hand side.
    HudStanceButton attackButton;
    HudStanceButton defendButton;
    HudStanceButton garrisonButton;
    // A build refused for gold or for population triggers "NotEnough" on one of these.
    HudAnimator* goldAnimator = nullptr;
    HudAnimator* populationAnimator = nullptr;
    // The spell bar's object and its component.
    engine::Object* inventoryHud = nullptr;
    HudInventory* inventory = nullptr;
    engine::ui::Widget* swipeAnimation = nullptr;
    engine::ui::Widget* skipTutorialButton = nullptr;
    engine::ui::Widget* tapPrompt = nullptr;
    engine::ui::Widget* personalityMessage = nullptr;
    engine::ui::Widget* restartButton = nullptr;
    // Main HUD animator (bool "isShowing").
    engine::Animator* mainHud = nullptr;
    engine::MobileBlur* mobileBlur = nullptr;
    LevelRewardPanel* levelRewardPanel = nullptr;
    engine::ui::Widget* attackingAtSunsetPanel = nullptr;
    engine::ui::Text* attackingAtSunsetText = nullptr;
    engine::ui::Widget* attackAtSunsetCanvasGroup = nullptr;
    // The tutorial message panel's object and its component.
    engine::Object* tutorialMessage = nullptr;
    TutorialMessage* tutorialMessageComponent = nullptr;
    engine::ui::Widget* endlessGhoulsCanNotSaveAndQuit = nullptr;
    // Blocks the pause menu (tutorials).
    bool disablePauseMenu = false;
    engine::ui::Text* endlessGhoulsDay = nullptr;
    // The highest a statue's health bar may rise: the world y of this object's lower edge.
    engine::Object* hudBoundary = nullptr;
    engine::Vec3 attackingAtSunsetOriginalPosition{};
    HudStanceButton towerAttackButton;
    HudStanceButton towerDefendButton;
    QuickPay* quickpay = nullptr;
    engine::Object* quickpayObject = nullptr;
    // The waiting panel of online matches.
    HudPanel matchLoading;
    // A short notice over the battlefield (a refused build, a shop that did not open).
    HudPanel notice;
    // Parent widget and template of the build buttons made from the player's unit team.
    engine::ui::Widget* matchUnitButtons = nullptr;
    engine::TemplateRef matchUnitButton;
    BattleRewardPannel* battleRewardPannel = nullptr;
    engine::ui::Widget* battleRewardPanelWidget = nullptr;
    FightBackController* fightBackController = nullptr;
    MatchMultipleHud* matchMultipleHud = nullptr;
    SelectSkillCastingPoint* selectSkillCastingPoint = nullptr;

    // The canvas the widget fields are found in (the HUD's own object's when not set).
    engine::ui::CanvasComponent* hudCanvas = nullptr;
    // The buttons made by CreateHudBuildButton, in order.
    std::vector<HudUnitButton*> teamUnitButtons;

    float HudBoundaryLowerEdge() const;

    // The "Hud" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void start() override;
    // Offline the engine steps the HUD: its logic each frame, its texts each fixed step.
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;

    // Finds the widget fields by name in `hudCanvas` and wires their handlers (awake does it).
    void BindWidgets();

    // --- the battle's set of build buttons ---
    // Once per battle, by the level's loading; the first UpdateHud with a level runs it
    // when the loading did not.
    void UpdateHudForLockedUnits();
    void CreateHudBuildButton(UnitType type, std::int32_t i, std::int32_t id);
    bool ShowUnit(UnitType type, bool isAdd);
    // The cost a unit-team button shows for the kind.
    static std::int32_t TeamButtonCost(UnitType type, std::int32_t id);

    // The HUD's logic frame (per rendered frame offline, from the match's render pass online)
    // and its refresh at each fixed step.
    virtual void UpdateLogic();
    virtual void UpdateHud();
    void UpdateGoldText(std::int32_t amount);
    void UpdatePopulationText(std::int32_t amount);
    // Fills the start-of-battle scroll from the level; nothing here.
    virtual void LoadStartOfGameScroll() {}

    // --- commands ---
    void BuildUnit(UnitType type);
    void BuildMiner();
    void BuildZazevovaro();
    void BuildArcher();
    void BuildRaruzeze();
    void BuildGiant();
    void BuildDorururu();
    void UnitBuildSound();
    // False while the pause menu, the start scroll or the shop is up (whatever the level
    // says); else the level's answer, or without a level whether the battle runs at full speed.
    static bool IsUnitBuildHudEnabled();
    void Defend(bool isOn);
    void Attack(bool isOn);
    void Garrison(bool isOn);
    void DenfendTower();
    void AttackTower();

    // --- notices ---
    // Shows the term's text (the English one when the term has none) for kNoticeSeconds of
    // real time; a newer notice replaces the one showing.
    void ShowNotice(std::string_view term, std::string_view english);
    // A refused build: the notice, and the figure that fell short turns red while it shows.
    void ShowBuildRefusal(BuildRefusal what);
    static constexpr float kNoticeSeconds = 2.0f;

    // --- the pause menu: the battle stands still behind it; closing it gives back the time
    // scale it found (offline; a match never pauses). UpdateLogic also follows a menu shown
    // or hidden by other means.
    void OpenPauseMenu();
    void ClosePauseMenu();
    // The pause menu's end button, offered while a match allows ending it (an opponent who
    // left, a lost connection): a departed opponent's battle is won, a cut-off one lost.
    void EndBattleNow();

    // --- control panels ---
    void ActivateUnitControls(UnitType type);
    void HideUnitControls();
    bool ShowUnitUnlocks();
    void SetCanvasActive(bool b);
    static float easeInOutQuad(float x);
    // The screen blur's passes at a battle time: ramps in over 0.1 s to 0.2 s, 5 while the
    // pause menu is open, none while it is closed. UpdateLogic keeps `blurPasses`.
    static float BlurPasses(float battleTime, bool menuOpen);
    std::int32_t blurPasses = 0;

    std::array<Controls*, 6> ControlPanels() const {
        return {zazevovaroControls, minerControls, archerControls, raruzezeControls, dorururuControls, giantControls};
    }

private:
    // The side this device plays (offline the friendly one); null before the battle.
    static Team* LocalTeam();
    void BuildFixed(UnitType kind);
    // The first campaign level's challenge counts swordsmen.
    static void CountChallenge(UnitType type);
    void ShowTowerButtons(bool attackShown, bool defendShown);
    // The toggle of the side's stance shows on (without acting) when the stance changed.
    void ShowStance(Team::Stance stance);
    std::optional<Team::Stance> shownStance_;
    // The HUD's own labels: their term and English text, redone when the language changes
    // (UpdateLogic looks).
    struct Label {
        engine::ui::Text* text;
        std::string term, english;
    };
    std::vector<Label> labels_;
    std::string labelsLanguage_;
    void Relocalize();
    bool buildButtonsDecided_ = false;
    std::int32_t shownGold_ = -1;
    std::int32_t shownPopulation_ = -1;
    std::int32_t shownLimit_ = -1;
    std::string shownObjective_, shownLoading_;
    // The pause menu froze the battle and found this time scale; none while it is closed.
    std::optional<float> timeScaleBeforePause_;
    engine::ui::Widget* endBattleButton_ = nullptr;
    void FollowPauseMenu();
    // When the notice goes (real time) and the text it made red.
    float noticeUntil_ = -1.0f;
    engine::ui::Text* reddened_ = nullptr;
    engine::Color reddenedColor_;
    void HideNotice();
    Team* subscribed_ = nullptr;
    engine::ui::ToggleGroup stanceGroup_;
    engine::ui::Widget* tutorialMessageWidget_ = nullptr;
};

}  // namespace ardenfall
