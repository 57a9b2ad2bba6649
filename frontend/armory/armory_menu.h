#pragma once
// The "Armory" screen: the player spends upgrade points on unit and statue upgrades before a
// battle, looks through the unit cards of the current mode (six a page) and goes on. The
// mode is the active campaign save slot. The screen, its cards and its buttons are the
// scene's widgets; the upgrade buttons are named in the scene's "upgradeButtons" list (the
// statue's at positions 5 to 7). Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vec3.h"
#include "engine/ui/widget_bindings.h"
#include "engine/ui/widget_tree.h"
#include "online/armory/armory_screen_port.h"
#include "progress/sku_price.h"

namespace engine {
class Camera;
}

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class ArmaryUnitDisplay;
class MatchUnitImages;
class MatchUnitPanel;
class UnlockPanel;
class UpgradeBox;

// One entry of the scene's upgrade button list: the button's path in the canvas, the upgrade
// id, the campaign level the classic layout shows it above and the kind it belongs to.
struct UpgradeButtonEntry {
    std::string button;
    std::string upgrade;
    std::int32_t minLevel = 0;
    std::string unit;
};

class ArmoryMenu : public engine::Component, public ArmoryScreenPort {
public:
    static constexpr const char* kScene = "Armory";
    static constexpr int kCardsPerPage = 6;
    // The positions of the statue's upgrades in `upgradeButtons`.
    static constexpr std::size_t kFirstStatueButton = 5;
    static constexpr std::size_t kLastStatueButton = 7;
    static constexpr const char* kNoPointsText = "暂无可用升级点";

    struct UpgradeButton {
        engine::ui::Button* button = nullptr;
        std::string upgrade;
        std::int32_t minLevel = 0;
        UnitType unit = UnitType::NONE;
        engine::ui::Widget* select = nullptr;
        engine::ui::Widget* highlight = nullptr;
    };
    // A unit card of the roster: its widgets, kind and own upgrade buttons (later pages).
    struct MatchUnit {
        UnitType kind = UnitType::NONE;
        engine::ui::Widget* root = nullptr;
        bool isCastle = false;
        bool canUnlock = false;
        bool canUseUpgrade = false;
        bool draggable = false;  // into and out of the team slots
        std::vector<UpgradeButton> upgradeButtons;
        // The animated preview card drawn behind the widget (none without a card template).
        ::ardenfall::MatchUnit* figure = nullptr;
    };
    // Where the screen goes when it is left: the level set first ("" none), the scene and
    // whether the overlay shows the miner.
    struct Route {
        std::string level;
        std::string scene;
        bool minerAnimation = false;
        bool operator==(const Route&) const = default;
    };

    // --- scene data
    std::vector<UpgradeButtonEntry> upgradeButtonEntries;
    engine::ui::WidgetTree matchUnitObject;        // the card
    engine::ui::WidgetTree cardUpgradeButtonObject;  // one upgrade button of a card
    // The panels that live beside the screen as world objects (each may be absent): the
    // unlock panel, the card that shows the kind it is open for, the team slot row and its
    // chooser.
    ::ardenfall::UnlockPanel* unlockPanel = nullptr;
    ::ardenfall::MatchUnit* previewCard = nullptr;
    MatchUnitImages* teamSlots = nullptr;
    MatchUnitPanel* teamEditor = nullptr;
    float tipSeconds = 2.0f;
    // The mode backdrops drawn behind the world panels (each may be absent).
    engine::Object* standardBackdrop = nullptr;
    engine::Object* tournamentBackdrop = nullptr;
    engine::Object* endlessBackdrop = nullptr;
    // World objects that stand behind widgets of the canvas and follow them: one upgrade box
    // per upgrade button (made under `upgradeBoxes`), one preview card per roster card (made
    // under `rosterCards`) and the figure of the selected kind at the "UnitDisplaySpot" widget.
    engine::TemplateRef upgradeBoxObject;
    engine::Object* upgradeBoxes = nullptr;
    engine::TemplateRef rosterCardObject;
    engine::Object* rosterCards = nullptr;
    ArmaryUnitDisplay* unitDisplay = nullptr;

    // --- state
    std::vector<UpgradeButton> upgradeButtons;
    std::vector<UpgradeButton> statueUpgradeButtons;
    std::vector<std::vector<UpgradeButton>> upgradeButtonsByMatch;
    std::map<std::string, bool> upgradeButtonsCanShow;
    std::vector<engine::ui::Widget*> matchUnits;  // every card, in creation order
    std::vector<MatchUnit*> MatchUnits;            // the cards of kinds that can be unlocked
    MatchUnit castleArcherByTeam;
    MatchUnit* choiceMatchUnit = nullptr;
    std::string selectedItem;
    std::string preitemstr;
    std::int32_t unitAllPages = 1;
    std::int32_t unitNowPage = 1;
    bool isMatch = true;
    std::int32_t upgradebtnhavehitednum = 0;
    std::int32_t upgradeiconhavehitednum = 0;
    std::int32_t notengoughnum = 0;
    std::int32_t BtnQvnum = 0;
    SkuPrice skuprice;
    static inline bool justCameFromMap = false;

    // --- widgets
    engine::ui::Text* title = nullptr;
    engine::ui::Text* description = nullptr;
    engine::ui::Text* upgradePoints = nullptr;
    engine::ui::Text* unitText = nullptr;
    engine::ui::Widget* matchPanel = nullptr;
    engine::ui::Button* leftButton = nullptr;
    engine::ui::Button* rightButton = nullptr;
    engine::ui::Widget* youHavePointsLeftToSpend = nullptr;
    engine::ui::Button* backButton = nullptr;
    engine::ui::Widget* standardModeBackground = nullptr;
    engine::ui::Widget* tournamentModeBackground = nullptr;
    engine::ui::Widget* endlessModeBackground = nullptr;
    engine::ui::Widget* UnlockPanel = nullptr;
    engine::ui::Widget* tipPanel = nullptr;
    engine::ui::Text* tipText = nullptr;
    engine::ui::Widget* matchUnitImages = nullptr;  // the row of team slots
    engine::ui::Widget* tipimage = nullptr;         // the one-time hint at the slots

    std::int32_t UnitNowPage() const override { return unitNowPage; }
    static bool JustCameFromMap() { return justCameFromMap; }

    // --- controls
    void ReadyButton();
    void MapButton();
    void ShopButton();
    void SkinButton();
    void BackButton();
    void RightButton();
    void LeftButton();
    void SelectUpgrade(const std::string& upgrade);
    void Upgrade();
    void ClaimVideo();
    void ShowUpgradego();
    void ClaimUppoint(std::int32_t resint, std::int32_t num);

    void SelectUnit(UnitType type, MatchUnit* card);
    void SelectUnit(UnitType type, std::nullptr_t) { SelectUnit(type, static_cast<MatchUnit*>(nullptr)); }
    // A panel's card selects its kind as the screen's own card of that kind would.
    void SelectUnit(UnitType type, ::ardenfall::MatchUnit* card) override;
    void ShowFirstPageUpgradebuttons() override;
    std::map<std::string, bool>& UpgradeButtonsCanShow() override { return upgradeButtonsCanShow; }
    void SetChooseImage(UnitType type) override;
    void ShowTip(const std::string& text) override;
    // The text the tip panel shows now ("" when hidden).
    std::string ShownTip() const;
    // Puts the kind of a roster card into team slot `slot` through the team chooser.
    void DropCardInSlot(UnitType kind, std::int32_t slot);
    void UpdateButtonInteractablility();
    void UpdateUpgradeProgress(const std::string& selected);
    void UpgradeAchievements();
    void InitQv(std::int32_t kind);
    void ShowUnitsAndUpgradesForLevel();
    // A slot of the current unit team can still take an unlocked kind.
    bool IsCanShowRoleSlot() const;
    void ShowChooseRoleSlotAnimtion();
    // The slot row and its chooser, shown or hidden together.
    void ShowTeamSlots(bool shown);
    void ShowUnlockAnimation(UnitType type, bool isCastle) override;
    // The world box that shows an upgrade's completed look (null when the scene has none).
    UpgradeBox* UpgradeBoxOf(const std::string& upgrade) const;
    // Puts the world objects where their widgets stand on the screen now.
    void FollowCanvas();

    // --- rules
    // x of a card slot on its page (0 for a slot off the page).
    static float GetPositionx(int slot);
    // Where card i of the roster stands under the card panel.
    static engine::Vec2 CardPosition(int i, UnitType kind);
    // Pages for a number of cards.
    static std::int32_t PagesFor(int cards);
    static std::string PageText(std::int32_t page, std::int32_t pages);
    // The gauge of an upgrade at level L of max M.
    static float UpgradeFill(const std::string& upgrade, std::int32_t level, std::int32_t max);
    // The camera's size on a screen of this shape: narrower screens see more of the field.
    static float CameraSize(std::int32_t shapeClass, float aspect, float sceneSize);
    // Where the ready and map actions lead in the current mode.
    static Route RouteOut();

    // The developer shortcuts act only where developer mode is on; installed by the game.
    static inline std::function<bool()> developerKeysAllowed;
    // How the screen loads the scene it leaves for; unset: through the loading overlay.
    static inline std::function<void(const Route&)> leave;
    // The first campaign visit after the archer was unlocked leaves for its lesson, which
    // comes back here.
    static Route RodurivuLessonRoute() { return {"RodurivuTutorial", "Game", true}; }
    void StartRodurivuLessonOnce();
    // A floating text under the description; unset: logged.
    static inline std::function<void(const std::string&)> flyText;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void registerComponent();
    static const engine::ui::WidgetBindings<ArmoryMenu>& Widgets();

private:
    void Build();
    void BindUpgradeButton(UpgradeButton& entry);
    void CreateCards();
    void ShowCard(int index, bool shown);
    void ShowUpgrades(std::int32_t page, std::int32_t lastPage);
    void DevelopmentKeys();
    std::vector<UpgradeButton*> CurrentPageButtons();
    void Leave(const Route& route);
    void SetScale();
    void MakeUpgradeBox(const UpgradeButton& b);
    void MakeRosterFigure(MatchUnit& card);
    void ShowSelectedFigure(UnitType kind);
    std::map<std::string, UpgradeBox*> boxes_;
    std::vector<std::pair<engine::ui::Widget*, UpgradeBox*>> boxWidgets_;
    engine::ui::Widget* unitDisplaySpot_ = nullptr;

    // The roster card's kind carried to the team slots, on the preview card (NONE: no drag).
    void DragRosterCard();
    engine::Vec3 PointerWorld() const;
    static engine::Camera* SceneCamera();
    UnitType dragging_ = UnitType::NONE;
    bool slotsScaled_ = false;
    void CoverForPanel();
    void UncoverForPanel();
    std::vector<std::pair<engine::ui::Widget*, bool>> coveredByPanel_;
    bool teamEditorShown_ = false;
    engine::Vec3 previewHome_{};  // where the scene puts the preview card

    bool built_ = false;
    bool leaving_ = false;
    std::deque<MatchUnit> cards_;
    engine::ui::Widget* root_ = nullptr;
    float sceneCameraSize_ = -1;
    static constexpr float kFlyTextSeconds = 1.5f;
    engine::ui::Text* flyText_ = nullptr;  // under the description
    float flyTextLeft_ = 0;
    // Ad answers that arrive after the screen went away find it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ardenfall

namespace engine {
template <>
struct FieldCodec<ardenfall::UpgradeButtonEntry> {
    static constexpr const char* name = "upgrade button";
    static Status read(const nlohmann::json& j, ardenfall::UpgradeButtonEntry& out, FieldContext&);
    static nlohmann::json write(const ardenfall::UpgradeButtonEntry& v);
};
}  // namespace engine
