/*
 * Binds the battle HUD's widgets by name, keeps its figures and panels in step with the battle,
 * and turns presses into battle commands. Waking finds the widgets and records the labels,
 * starting hides the panels and subscribes to the local side's events, and after that update runs
 * UpdateLogic and fixedUpdate runs UpdateHud, both only outside a match. MatchManager's team and
 * player ids decide whose figures are read. Commands go out through BattleCommands, and gold,
 * population and stance come back from the Team, so the press handlers do not write those figures
 * themselves. The pause menu also drives the world's time scale, which is saved and restored
 * around it.
 */
#include "battle/control/hud/hud.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/control/game_battle_reward.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/best_moment.h"
#include "battle/control/hud/channel_buttons.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/hud/pause_menu.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/control/in_game_shop.h"
#include "battle/control/level.h"
#include "battle/control/small_components.h"
#include "battle/control/user_interface.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/loadout.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/mobile_blur.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_reader.h"
#include "platform/loc/localizer.h"
#include "startup/cache/asset_cache.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

using engine::ui::Widget;

// The position in this array is the slot number shared by the button names, the table of build
// handlers in BindWidgets and unitBuildButtons, so a change of order has to be made in each of
// them.
constexpr std::array<UnitType, 6> kFixedKinds = {UnitType::MINER,    UnitType::ZAZEVOVARO, UnitType::ARCHER,
                                                 UnitType::RARUZEZE, UnitType::DORURURU,   UnitType::GIANT};
// The fixed build buttons' widget names, by slot.
constexpr std::array<const char*, 6> kFixedButtonNames = {"BuildMiner",    "BuildZazevovaro", "BuildArcher",
                                                          "BuildRaruzeze", "BuildDorururu",   "BuildGiant"};

// Returns -1 for a kind that has no fixed button; ShowUnit then has nothing to switch on.
int FixedSlot(UnitType kind) {
    for (int i = 0; i < 6; ++i)
        if (kFixedKinds[i] == kind) return i;
    return -1;
}

// The first widget of the name anywhere under `root` (the HUD's layout may nest freely).
template <class T>
T* FindDeepAs(const Widget& root, std::string_view name) {
    // Null stands both for a missing name and for a widget of another type, so callers need only
    // one test.
    return dynamic_cast<T*>(hud_widgets::FindIn(root, name));
}

// A null widget is accepted because a layout may lack some of the names BindWidgets looks for.
void SetShown(Widget* w, bool shown) {
    if (w) w->active = shown;
}

void SetObjectActive(engine::Object* o, bool active) {
    if (o) o->setActive(active);
}

// Writes digits into a text, reusing its buffer (no allocation once it is long enough).
void WriteDigits(std::string& out, std::int32_t value) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room and its error code is not read. to_chars writes no terminator, which is why the end
    // pointer bounds the copy.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.assign(digits, end);
}

void AppendDigits(std::string& out, std::int32_t value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The unit template's cost of the kind (the table's when it has no template).
std::int32_t TemplateCost(UnitType kind) {
    // A template whose Unit carries another type is passed over too, so a wrong kind's price is
    // not shown. A kind known to neither source costs 0.
    if (const engine::Object* prefab = AssetCache::GetUnitPrefab(kind))
        if (const Unit* unit = prefab->getComponent<Unit>(); unit && unit->type == kind) return unit->GetCost(true, 0);
    const UnitLockData* conf = UnitLockData::GetUnitConfData(kind);
    return conf ? conf->buildMinenum : 0;
}

// The unlock state of a kind, in the campaign data and in the unit table record.
void SetUnlockState(UnitType kind, std::int32_t state) {
    // Both copies are written because both are read: UpdateHudForLockedUnits takes isUnlock from
    // the table record and the remaining tries from the progress data.
    Progress().UpdateUnitUnlockedState(kind, state);
    if (UnitLockData* conf = UnitLockData::GetUnitConfData(kind)) conf->isUnlock = state;
}

// Registers the on/off switch for data once (the engine's reader has no such entry yet).
void RegisterToggleWidget() {
    auto& widgets = engine::ui::WidgetRegistry::instance();
    if (widgets.find("Toggle")) return;
    widgets.add<engine::ui::Toggle>("Toggle")
        .base<engine::ui::Image>()
        .field("colors", &engine::ui::Selectable::colors);
}

}  // namespace

void Hud::registerComponents() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a repeated call returns at once and nothing is registered twice from
    // here.
    done = true;
    engine::ui::registerUiComponents();
    RegisterToggleWidget();
    HudUnitButton::registerComponents();
    RegisterTutorialWidgets();
    RegisterBestMoment();
    PauseMenu::registerComponents();
    hudcommandas::registerComponents();
    CtrlWxBtHide::registerComponents();
    CtrlWxBtPos::registerComponents();
    CtrlBCmdPos::registerComponents();
    // The strings are the names under which the fields are registered, and they need not match the
    // members: "quickpay" fills quickpayObject. Renaming a member is harmless to them, renaming a
    // string is not.
    engine::ComponentRegistry::instance()
        .add<Hud>("Hud")
        .field("hudCanvas", &Hud::hudCanvas)
        .field("controlsCanvas", &Hud::controlsCanvas)
        .field("startOfGameScroll", &Hud::startOfGameScroll)
        .field("pauseMenu", &Hud::pauseMenu)
        .field("unitUnlockedMenu", &Hud::unitUnlockedMenu)
        .field("winScreen", &Hud::winScreen)
        .field("defeatScreen", &Hud::defeatScreen)
        .field("endlessGhoulsDefeatScreen", &Hud::endlessGhoulsDefeatScreen)
        .field("inventoryHud", &Hud::inventoryHud)
        .field("tutorialMessage", &Hud::tutorialMessage)
        .field("hudBoundary", &Hud::hudBoundary)
        .field("quickpay", &Hud::quickpayObject)
        .field("mainHud", &Hud::mainHud)
        .field("mobileBlur", &Hud::mobileBlur)
        .field("matchUnitButton", &Hud::matchUnitButton)
        .field("zazevovaroControls", &Hud::zazevovaroControls)
        .field("minerControls", &Hud::minerControls)
        .field("raruzezeControls", &Hud::raruzezeControls)
        .field("archerControls", &Hud::archerControls)
        .field("dorururuControls", &Hud::dorururuControls)
        .field("giantControls", &Hud::giantControls)
        .field("disablePauseMenu", &Hud::disablePauseMenu);
}

Hud* Hud::Instance = nullptr;

// A panel may be backed by a scene object, a widget or both, so whichever exist are switched
// together.
void HudPanel::SetActive(bool active) const {
    if (object) object->setActive(active);
    if (widget) widget->active = active;
}

// The object's answer wins when a panel has both. It is the object's own flag, not whether its
// parents are active; a panel with neither counts as inactive.
bool HudPanel::IsActive() const {
    if (object) return object->activeSelf();
    return widget && widget->active;
}

// The same scheme as HudPanel, for a stance slot backed by an object, a toggle or a plain button.
void HudStanceButton::SetShown(bool shown) const {
    if (object) object->setActive(shown);
    if (toggle) toggle->active = shown;
    if (button) button->active = shown;
}

// Asks the object first, then the toggle, then the button, and stops at the first one that exists.
bool HudStanceButton::IsShown() const {
    if (object) return object->activeSelf();
    if (toggle) return toggle->active;
    return button && button->active;
}

void Hud::awake() {
    Instance = this;
    // Binding comes first: Relocalize walks the label list that BindWidgets fills, and the two
    // panels below can be hidden only once their widgets are known.
    BindWidgets();
    Relocalize();
    levelObjective.SetActive(false);
    notice.SetActive(false);
}

// Meant to run once per HUD. Slots that are already filled are kept, but labels and the handlers
// of the release and pause buttons are appended on each call, so a second run would make one press
// act twice.
void Hud::BindWidgets() {
    if (!hudCanvas) hudCanvas = getComponent<engine::ui::CanvasComponent>();
    // Without a canvas every widget pointer stays as it was, usually null, which is why the
    // methods below test them before use.
    if (!hudCanvas) return;
    engine::ui::Canvas& root = hudCanvas->canvas();
    auto text = [&](const char* name) { return FindDeepAs<engine::ui::Text>(root, name); };
    auto widget = [&](const char* name) { return hud_widgets::FindIn(root, name); };

    gold = text("Gold");
    population = text("Population");
    leftHudPanel = widget("BuildButtons");
    economyHudPanel = widget("Economy");
    rightHudBackingPanel = widget("RightBacking");
    rightHudStrategyButtons = widget("Strategy");
    rodurivuShootTutorial = widget("ShootTutorial");
    // A panel named in the scene keeps its own widgets; its label is its "Text".
    const auto bindPanel = [&](HudPanel& panel, const char* name) {
        if (!panel.widget) panel.widget = widget(name);
        if (panel.widget && !panel.label) panel.label = FindDeepAs<engine::ui::Text>(*panel.widget, "Text");
    };
    bindPanel(levelObjective, "Objective");
    bindPanel(matchLoading, "MatchLoading");
    bindPanel(notice, "Notice");
    deselectButton = FindDeepAs<engine::ui::Button>(root, "Deselect");
    selectedUnit = widget("SelectedUnit");
    swipeAnimation = widget("Swipe");
    skipTutorialButton = widget("SkipTutorial");
    tapPrompt = widget("TapPrompt");
    personalityMessage = widget("Personality");
    restartButton = widget("Restart");
    attackingAtSunsetPanel = widget("Sunset");
    // One widget serves both as the panel that is shown and as the group whose alpha start() sets
    // to 0.
    attackAtSunsetCanvasGroup = attackingAtSunsetPanel;
    if (attackingAtSunsetPanel) attackingAtSunsetText = FindDeepAs<engine::ui::Text>(*attackingAtSunsetPanel, "Text");
    endlessGhoulsCanNotSaveAndQuit = widget("EndlessNotice");
    endlessGhoulsDay = text("EndlessDay");
    matchUnitButtons = widget("MatchUnitButtons");
    battleRewardPanelWidget = widget("Challenge");
    tutorialMessageWidget_ = widget("TutorialMessage");
    // A list given beforehand is kept. Otherwise these four panels become the groups whose input
    // SetCanvasActive turns on and off; ones missing from the layout are left out.
    if (canvasGroups.empty())
        for (Widget* w : {leftHudPanel, economyHudPanel, rightHudBackingPanel, rightHudStrategyButtons})
            if (w) canvasGroups.push_back(w);
    // The spell bar's component, on its object, when the scene names only the object.
    if (!inventory && inventoryHud) inventory = inventoryHud->getComponent<HudInventory>();
    // Filled here only when the list is still empty. SetCanvasActive walks it to switch raycasts.
    if (canvases.empty()) {
        canvases.push_back(hudCanvas);
        // The spell bar has a canvas of its own; a result screen hides it with the HUD's.
        if (inventoryHud)
            if (auto* bar = inventoryHud->getComponent<engine::ui::CanvasComponent>()) canvases.push_back(bar);
    }

    // Labels in the interface language (the template holds the English ones).
    const auto localize = [this](const Widget* parent, const char* label, const char* term) {
        if (!parent) return;
        // Keeps the widget's present text as the English wording, so it has to be read before
        // Relocalize overwrites it. Labels that are not found are not recorded, which lets
        // Relocalize use each entry's text without a null test.
        if (auto* text = FindDeepAs<engine::ui::Text>(*parent, label)) labels_.push_back({text, term, text->text});
    };
    localize(widget("Garrison"), "Caption", "hud_garrison");
    localize(widget("Defend"), "Caption", "hud_defend");
    localize(widget("Attack"), "Caption", "hud_attack");
    localize(widget("Challenge"), "Text", "hud_challenge");
    localize(deselectButton, "Caption", "hud_release");
    localize(skipTutorialButton, "Text", "tutorial_skip");
    localize(swipeAnimation, "Text", "tutorial_swipe_hand");
    localize(rodurivuShootTutorial, "Text", "tutorial_shoot_lesson");

    // Stance toggles: one on at a time; only the one turning on acts.
    struct Stance {
        HudStanceButton& slot;
        const char* name;
        void (Hud::*handler)(bool);
    };
    for (const Stance& s : {Stance{garrisonButton, "Garrison", &Hud::Garrison},
                            Stance{defendButton, "Defend", &Hud::Defend}, Stance{attackButton, "Attack", &Hud::Attack}}) {
        // A slot that already has its toggle is left alone, so its handler is not added a second
        // time.
        if (s.slot.toggle) continue;
        auto* toggle = FindDeepAs<engine::ui::Toggle>(root, s.name);
        if (!toggle) continue;
        s.slot.toggle = toggle;
        // A toggle that names no graphic of its own uses its "Check" child as the mark.
        if (!toggle->graphic) toggle->graphic = toggle->find("Check");
        toggle->setGroup(&stanceGroup_);
        // The handler is copied into the callback because the table it comes from lives only as
        // long as this loop.
        toggle->onValueChanged.push_back([this, handler = s.handler](bool on) { (this->*handler)(on); });
    }
    struct TowerButton {
        HudStanceButton& slot;
        const char* name;
        void (Hud::*handler)();
    };
    for (const TowerButton& t : {TowerButton{towerAttackButton, "TowerAttack", &Hud::AttackTower},
                                 TowerButton{towerDefendButton, "TowerDefend", &Hud::DenfendTower}}) {
        if (t.slot.button) continue;
        t.slot.button = FindDeepAs<engine::ui::Button>(root, t.name);
        if (t.slot.button) t.slot.button->onClick.push_back([this, handler = t.handler] { (this->*handler)(); });
    }
    if (deselectButton)
        deselectButton->onClick.push_back([] {
            // In a match the release goes out as a battle command; offline the selection is
            // cleared directly in the user interface.
            if (MatchManager::instance().isOnMatch) BattleCommands::DeselectRole();
            else if (UserInterface::instance) UserInterface::instance->UnitSelected(nullptr);
        });
    if (auto* pause = FindDeepAs<engine::ui::Button>(root, "Pause"))
        pause->onClick.push_back([] {
            if (GameController::Instance) GameController::Instance->OpenPauseMenu();
        });

    // The six fixed build buttons: a button component each, on a child object of the HUD.
    void (Hud::*const builders[6])() = {&Hud::BuildMiner,    &Hud::BuildZazevovaro, &Hud::BuildArcher,
                                        &Hud::BuildRaruzeze, &Hud::BuildDorururu,   &Hud::BuildGiant};
    // One index runs through the parallel tables: slot 2 finds the widget "BuildArcher", gets the
    // kind ARCHER and calls BuildArcher. Slots that are already filled, or whose widget is not in
    // the layout, are skipped.
    for (int i = 0; i < 6; ++i) {
        if (unitBuildButtons[i]) continue;
        auto* button = FindDeepAs<engine::ui::Button>(root, kFixedButtonNames[i]);
        if (!button) continue;
        engine::Object& holder = world().createObject(kFixedButtonNames[i]);
        holder.transform().setParent(&transform(), false);
        auto& script = holder.addComponent<HudUnitButton>();
        // The kind is set before Bind, the same order CreateHudBuildButton keeps.
        script.unitType = kFixedKinds[i];
        script.Bind(button, false);
        button->onClick.push_back([this, build = builders[i]] { (this->*build)(); });
        unitBuildButtons[i] = &script;
    }

    if (pauseMenu)
        if (auto* menu = pauseMenu->getComponent<engine::ui::CanvasComponent>()) {
            localize(&menu->canvas(), "Title", "hud_paused");
            localize(hud_widgets::FindIn(menu->canvas(), "Resume"), "Label", "hud_resume");
            localize(hud_widgets::FindIn(menu->canvas(), "Quit"), "Label", "hud_quit");
            // The panel's own component runs resume and quit when the scene gives it one.
            const bool ownButtons = pauseMenu->getComponent<PauseMenu>() != nullptr;
            if (auto* resume = FindDeepAs<engine::ui::Button>(menu->canvas(), "Resume"); resume && !ownButtons)
                resume->onClick.push_back([this] { ClosePauseMenu(); });
            localize(hud_widgets::FindIn(menu->canvas(), "End"), "Label", "hud_end_battle");
            for (const auto& [name, term] : {std::pair{"Music", "hud_music"}, std::pair{"Sound", "hud_sound"},
                                             std::pair{"SmallUI", "hud_small_ui"}, std::pair{"Restart", "hud_restart"},
                                             std::pair{"SaveAndQuit", "hud_save_and_quit"},
                                             std::pair{"MatchQuit", "hud_surrender"},
                                             std::pair{"MatchQuit2", "hud_back_to_lobby"}})
                localize(hud_widgets::FindIn(menu->canvas(), name), "Label", term);
            localize(hud_widgets::FindIn(menu->canvas(), "TournamentPanel"), "Note", "hud_tournament_quit_note");
            for (const char* confirm : {"AreYouSure", "AreYouSure2"})
                if (const Widget* box = hud_widgets::FindIn(menu->canvas(), confirm)) {
                    // The search starts at the confirmation box, not at the menu: both boxes have
                    // a "Yes" and a "No", and a search from the menu would find the first box's
                    // pair both times.
                    localize(hud_widgets::FindIn(*box, "Yes"), "Label", "hud_yes");
                    localize(hud_widgets::FindIn(*box, "No"), "Label", "hud_no");
                }
            localize(hud_widgets::FindIn(menu->canvas(), "AreYouSure"), "Message", "hud_confirm_save_and_quit");
            // Kept so that FollowPauseMenu can show the button only while a match may be ended.
            endBattleButton_ = hud_widgets::FindIn(menu->canvas(), "End");
            if (auto* end = FindDeepAs<engine::ui::Button>(menu->canvas(), "End"))
                end->onClick.push_back([this] { EndBattleNow(); });
            if (auto* quit = FindDeepAs<engine::ui::Button>(menu->canvas(), "Quit"); quit && !ownButtons)
                quit->onClick.push_back([] {
                    if (GameController::Instance) GameController::Instance->Quit();
                });
        }
}

void Hud::Relocalize() {
    // Remembers which language the labels were written in. UpdateLogic compares it with the
    // current one each time it runs and calls this again after a change. The English text goes
    // along with every term.
    labelsLanguage_ = platform::Localizer::global().currentLanguage();
    for (const Label& l : labels_) l.text->text = Localization::Localize(l.term, l.english);
}

void Hud::start() {
    // A: the start of the battle's HUD.
    if (attackingAtSunsetPanel) {
        attackingAtSunsetPanel->active = false;
        // Records the anchored position the layout gave the panel, before anything can move it; a
        // widget has no depth, so z is 0.
        attackingAtSunsetOriginalPosition = {attackingAtSunsetPanel->rect.anchoredPosition.x,
                                             attackingAtSunsetPanel->rect.anchoredPosition.y, 0.0f};
    }
    if (attackAtSunsetCanvasGroup) attackAtSunsetCanvasGroup->alpha = 0.0f;
    for (engine::Object* o : {pauseMenu, winScreen, unitUnlockedMenu, defeatScreen, endlessGhoulsDefeatScreen,
                              tutorialMessage})
        SetObjectActive(o, false);
    for (Widget* w : {rodurivuShootTutorial, tapPrompt, tutorialMessageWidget_, endlessGhoulsCanNotSaveAndQuit})
        SetShown(w, false);
    HideUnitControls();
    if (Progress().IsInTournamentMode()) SetShown(restartButton, false);
    // The events carry team player 1's figures, so only that player's HUD takes them.
    if (Team* side = LocalTeam(); side && MatchManager::instance().playerId == 1) {
        // The side itself is remembered, not looked up again later, because LocalTeam may give
        // another answer by the time the HUD is destroyed.
        subscribed_ = side;
        // The last argument marks this HUD as the owner of the handler, which is the key onDestroy
        // removes it by. The fixed update may deliver the same amount as the event; UpdateGoldText
        // ignores the repeat.
        subscribed_->GoldChanged.add([this](std::int32_t amount) { UpdateGoldText(amount); }, this);
        subscribed_->PopulationChanged.add([this](std::int32_t amount) { UpdatePopulationText(amount); }, this);
    }
    SetObjectActive(quickpayObject, false);
}

void Hud::update() {
    // In a match neither this nor fixedUpdate does anything. UpdateLogic still tests isOnMatch
    // itself, so it can be called during a match as well.
    if (!MatchManager::instance().isOnMatch) UpdateLogic();
}

void Hud::fixedUpdate() {
    if (!MatchManager::instance().isOnMatch) UpdateHud();
}

// Falls back to height 0 when the scene sets no boundary object.
float Hud::HudBoundaryLowerEdge() const {
    return hudBoundary ? hudBoundary->transform().position().y : 0.0f;
}

void Hud::onDestroy() {
    if (subscribed_) {
        // The side may be gone before the HUD (the battle ended first).
        Battle* gc = Battle::Controlled();
        // The remembered pointer is only compared here, not followed, until it proves to be one of
        // the current battle's sides. If the battle is gone its events went with it and there is
        // nothing to remove.
        if (gc && (gc->FriendlyTeam == subscribed_ || gc->EnemyTeam == subscribed_)) {
            subscribed_->GoldChanged.removeOwner(this);
            subscribed_->PopulationChanged.removeOwner(this);
        }
        subscribed_ = nullptr;
    }
    // Cleared only if it still points here: when a new HUD wakes before the old one is destroyed,
    // Instance already belongs to the new one.
    if (Instance == this) Instance = nullptr;
}

// Null without a battle. Any team id other than 1 means the enemy side.
Team* Hud::LocalTeam() {
    Battle* gc = Battle::Controlled();
    if (!gc) return nullptr;
    return MatchManager::instance().teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
}

// --- which build buttons a battle offers

void Hud::UpdateHudForLockedUnits() {
    // Set ahead of the early returns, so UpdateHud does not run this again. That matters because a
    // run with the player's own team uses up a try of each trial unit.
    buildButtonsDecided_ = true;
    // Starts from nothing offered: the fixed buttons are hidden and disabled here, and ShowUnit
    // brings back the ones this battle has.
    for (HudUnitButton* b : unitBuildButtons) {
        if (!b) continue;
        if (b->button) {
            b->button->interactable = false;
            b->button->active = false;
        }
        SetShown(b->cancelButton, false);
    }
    BattleLevel* level = Battle::CurrentLevel();
    if (!level || !level->friendlyTeam) return;
    const std::vector<UnitType>& levelKinds = level->friendlyTeam->unitTypes;

    OnlinePort::HudUnitTeam* team = Online().CurUnitTeam();
    const Level* stored = GameController::LevelPrefabToLoad();
    // A saga level offering fewer than six kinds overrides the player's own team. With four kinds
    // the branch below is skipped and only the level's four fixed buttons are considered; with six
    // the player's team is used.
    const bool restricted = Progress().IsInSagaMode() && stored && stored->friendlyTeam &&
                            stored->friendlyTeam->unitTypes.size() < 6;
    // The list is shared beyond this HUD, so it is emptied before refilling; otherwise it would
    // keep buttons made for an earlier battle.
    MatchHandle::hudUnitButtons().clear();
    if (team && !team->useClassic && !restricted) {
        const MatchManager& mm = MatchManager::instance();
        std::int32_t i = 0;
        // The running index gives each button its column, and it carries on into the extra kind
        // below, which therefore lands right after the team's units.
        for (UnitType kind : SortFightUnits(team->types, false)) CreateHudBuildButton(kind, i++, mm.playerId);
        const UnitLockData* noktaris = UnitLockData::GetUnitConfData(UnitType::NOKTARIS);
        const Level* playing = dynamic_cast<const Level*>(level);
        // Needs both the unlock in the table and the level's consent. The cast is there because
        // the current level is held as a BattleLevel, while the flag belongs to Level; if it is
        // not a Level, no button is made.
        if (noktaris && noktaris->isUnlock > 0 && playing && playing->shouldUseNoktaris) {
            CreateHudBuildButton(UnitType::NOKTARIS, i++, mm.playerId);
            const std::int32_t state = Progress().GetUnitUnlockedState(UnitType::NOKTARIS);
            // A state of 9 is left as it is; any other goes down by one for this battle.
            if (state != 9) SetUnlockState(UnitType::NOKTARIS, state - 1);
        }
        // Trial units: each battle that offers one uses one of its tries.
        for (UnitType& slot : team->types) {
            if (slot == UnitType::NONE) continue;
            const std::int32_t state = Progress().GetUnitUnlockedState(slot);
            // States above 8 are not counted down.
            if (state > 8) continue;
            SetUnlockState(slot, state - 1);
            // Example: state 3 becomes 2 and the unit stays in the team; state 1 becomes 0 and its
            // slot is emptied. The slot is a reference into the team, so the change reaches the
            // stored team. The buttons were made earlier, so the unit can still be built in this
            // last battle.
            if (state <= 1) slot = UnitType::NONE;
        }
        // Saved after the loop, so that slots emptied above are stored as empty.
        Online().SaveUnitsTeam();
        // On the first campaign level the level's fixed buttons appear as well, but with false
        // they are not added to the shared list.
        if (Progress().IsInCampaignMode() && Progress().CampaignMapLevelSelected() == 1)
            for (UnitType kind : levelKinds) ShowUnit(kind, false);
        return;
    }
    // Reached without a team of the player's own, with the classic choice, or on a restricted
    // level: the level's kinds get their fixed buttons and are added to the shared list.
    for (UnitType kind : levelKinds) ShowUnit(kind, true);
}

// The price shown on a created button: the table's cost, lowered by the skin and, offline, by the
// tournament avatar. A kind without a table record costs 0.
std::int32_t Hud::TeamButtonCost(UnitType type, std::int32_t id) {
    const UnitLockData* conf = UnitLockData::GetUnitConfData(type);
    std::int32_t cost = conf ? conf->buildMinenum : 0;
    const MatchManager& mm = MatchManager::instance();
    if (!mm.isOnMatch) {
        // Offline the player is always looked up as player 1 of team 1.
        const Skin* skin = Hooks().SkinOfChoice(type, mm.GetCurrentSkin(type, 1, 1));
        // The reductions follow one another in whole numbers and drop the remainder. A giant
        // costing 125 comes to 112 with the skin, and the tournament avatar then brings it to 84.
        if (skin && skin->hasBuildCostDecrease) cost = cost * 90 / 100;
        if (Hooks().IsInTournamentMode() && Hooks().TournamentAvatar() == AvatarType::GIANT &&
            type == UnitType::GIANT)
            cost = cost * 75 / 100;
    } else if (mm.CanUseSkin(mm.teamId, id)) {
        const Skin* skin = Hooks().SkinOfChoice(type, mm.GetCurrentSkin(type, mm.teamId, mm.playerId));
        if (skin && skin->hasBuildCostDecrease) cost = cost * 90 / 100;
    }
    return cost;
}

// Makes one button from the template: i is its column and id the player it belongs to. Without the
// template or the row nothing is made.
void Hud::CreateHudBuildButton(UnitType type, std::int32_t i, std::int32_t id) {
    if (!matchUnitButton || !matchUnitButtons) return;
    engine::Object& made = world().instantiate(*matchUnitButton, &transform());
    auto* script = made.getComponentInChildren<HudUnitButton>(true);
    auto* prototype = made.getComponentInChildren<engine::ui::CanvasComponent>(true);
    if (!script || !prototype) return;
    // The template's widgets go under the HUD's panel; its own canvas draws nothing.
    prototype->setEnabled(false);
    prototype->widgets().instantiate(*matchUnitButtons);
    // The widget just instantiated is the last child of the row. The result is null if the
    // template's widget is not a button.
    auto* button = dynamic_cast<engine::ui::Button*>(matchUnitButtons->children().back().get());
    if (!button) return;
    // Columns are 80 apart, starting at -408: column 0 sits at -408, column 1 at -328 and column 5
    // at -8.
    button->rect.anchoredPosition = {80.0f * static_cast<float>(i) - 408.0f, 110.0f};
    button->rect.localScale = {1.0f, 1.0f};
    script->unitType = type;
    script->Bind(button, true);
    SetShown(script->cancelButton, false);
    script->SetCost(TeamButtonCost(type, id));
    // The button goes into two lists: the shared one, which the next call of
    // UpdateHudForLockedUnits clears, and the HUD's own teamUnitButtons.
    MatchHandle::hudUnitButtons().push_back(script);
    script->playerid = id;
    teamUnitButtons.push_back(script);
}

// Switches a fixed button back on and refreshes its price. Every path returns true, so the result
// does not tell whether a button was shown.
bool Hud::ShowUnit(UnitType type, bool isAdd) {
    const int slot = FixedSlot(type);
    if (slot < 0) return true;
    HudUnitButton* b = unitBuildButtons[slot];
    if (!b) return true;
    if (b->button) {
        b->button->interactable = true;
        b->button->active = true;
    }
    b->SetCost(TemplateCost(type));
    // False shows the button without adding it to the shared list.
    if (isAdd) MatchHandle::hudUnitButtons().push_back(b);
    return true;
}

// --- per frame

float Hud::BlurPasses(float battleTime, bool menuOpen) {
    // Fades the blur during the tenth of a second from time 0.1 to 0.2. With the menu closed it
    // goes from 5 passes down to 0, with the menu open from 0 up to 5. At t = 0.25 the eased value
    // is 0.125: open gives 0.625, rounded to 1 pass, and closed gives 4.375, rounded to 4.
    const float t = (battleTime - 0.1f) / 0.1f;
    const float e = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : easeInOutQuad(t);
    return std::nearbyint(5.0f * (menuOpen ? e : 1.0f - e));
}

void Hud::UpdateLogic() {
    // Checked on each run, so the clock also follows a menu that was switched on or off without
    // OpenPauseMenu or ClosePauseMenu.
    FollowPauseMenu();
    // Uses unscaled time because the pause menu sets the time scale to 0, and a notice would
    // otherwise stay up for as long as the menu does. A negative end time means no notice is
    // showing.
    if (noticeUntil_ >= 0.0f && world().time().unscaledTime() >= noticeUntil_) HideNotice();
    const bool open = pauseMenu && pauseMenu->activeInHierarchy();
    if (mainHud && pauseMenu) mainHud->SetBool("isShowing", !open);
    blurPasses = static_cast<std::int32_t>(BlurPasses(MatchHandle::time(), open));
    if (mobileBlur) {
        mobileBlur->NumberOfPasses = blurPasses;
        // The component is switched only when its state has to change, not on every frame.
        if (mobileBlur->enabled() != (blurPasses != 0)) mobileBlur->setEnabled(blurPasses != 0);
    }

    // Catches a language changed while the battle is running.
    if (platform::Localizer::global().currentLanguage() != labelsLanguage_) Relocalize();
    // The panels' labels follow the texts the battle controller writes.
    for (HudPanel* panel : {&levelObjective, &matchLoading})
        if (panel->label && panel->label->text != panel->text) panel->label->text = panel->text;

    const MatchManager& mm = MatchManager::instance();
    Battle* gc = Battle::Controlled();
    // The battle's reward is always the timed challenge.
    auto* challenge = gc ? static_cast<BattleChallenge*>(gc->BattleReward) : nullptr;
    if (challenge && battleRewardPanelWidget && Progress().BestCampaignProgressOverSaveFiles() <= 5 &&
        !mm.isOnMatch) {
        // Read before the switch, so the sounds mark a change: "Gems" plays when the panel
        // appears, not on each frame it stays up.
        const bool shown = battleRewardPanelWidget->active;
        switch (challenge->UpdateShowtype()) {
            case 0:
                if (!shown) {
                    battleRewardPanelWidget->active = true;
                    SoundManager::PlaySoundUserInterface("Gems");
                }
                break;
            case 1:
                // The gems are given and the challenge marked as rewarded in the same step, and
                // the panel closes.
                Progress().GiveGems(challenge->Targetgems, true, "Gems");
                challenge->Rewarded = true;
                battleRewardPanelWidget->active = false;
                break;
            case 2:
                // HideAfterFail is asked only while the panel is showing, since the test on the
                // left stops it otherwise.
                if (shown && challenge->HideAfterFail()) {
                    SoundManager::PlaySoundUserInterface("Error");
                    battleRewardPanelWidget->active = false;
                }
                break;
            default: battleRewardPanelWidget->active = false; break;
        }
    }
    // Stands outside the block above, which a match skips, so a panel left open from before is
    // still hidden.
    if (mm.isOnMatch) SetShown(battleRewardPanelWidget, false);
}

void Hud::OpenPauseMenu() {
    if (!pauseMenu) return;
    pauseMenu->setActive(true);
    // Applied at once, so time stops with the opening and not at the next update.
    FollowPauseMenu();
}

void Hud::ClosePauseMenu() {
    if (!pauseMenu) return;
    pauseMenu->setActive(false);
    // Gives the saved time scale back immediately, for the same reason.
    FollowPauseMenu();
}

void Hud::EndBattleNow() {
    MatchManager& mm = MatchManager::instance();
    // Repeats the conditions under which FollowPauseMenu shows the button, because the flags may
    // have changed since it was last shown.
    if (!mm.canEndGame || !mm.isOnMatch || mm.isFightBack || !GameController::Instance) return;
    // Cleared before the result is declared, so a second press finds nothing to end. When both
    // players are offline, the choice below falls to Lose.
    mm.canEndGame = false;
    ClosePauseMenu();
    // The side still seated wins over one that left; a player cut off ends as the loser.
    if (mm.otherOffline && !mm.mineOffline) GameController::Instance->Win();
    else GameController::Instance->Lose();
}

void Hud::FollowPauseMenu() {
    const MatchManager& mm = MatchManager::instance();
    if (endBattleButton_) endBattleButton_->active = mm.canEndGame && mm.isOnMatch && !mm.isFightBack;
    // A match (or its replay) keeps its own clock; the menu only covers it.
    if (mm.isOnMatch || mm.isFightBack) {
        // The saved scale is dropped, not restored: applying it would overwrite the speed the
        // match or replay runs at.
        timeScaleBeforePause_.reset();
        return;
    }
    engine::Time& time = world().time();
    if (pauseMenu && pauseMenu->activeInHierarchy()) {
        // Saved only on the first pass. This runs every frame, and a second save would store the 0
        // set just below, so closing the menu would leave the battle frozen. A battle running at 2
        // stores 2 and returns to 2.
        if (!timeScaleBeforePause_) timeScaleBeforePause_ = time.timeScale();
        time.setTimeScale(0.0f);
    } else if (timeScaleBeforePause_) {
        time.setTimeScale(*timeScaleBeforePause_);
        timeScaleBeforePause_.reset();
    }
}

void Hud::ShowNotice(std::string_view term, std::string_view english) {
    // Ends the notice before it, which also gives a reddened figure its own colour back.
    HideNotice();
    notice.text = Localization::Localize(std::string(term), std::string(english));
    if (notice.label) notice.label->text = notice.text;
    notice.SetActive(true);
    // Measured in unscaled time, matching the test in UpdateLogic.
    noticeUntil_ = world().time().unscaledTime() + kNoticeSeconds;
}

// Tells the player why a build was refused, in three ways: an animation, a notice and the figure
// in red. Each one is skipped if its part is missing.
void Hud::ShowBuildRefusal(BuildRefusal what) {
    if (HudAnimator* animator = what == BuildRefusal::GOLD ? goldAnimator : populationAnimator)
        animator->SetTrigger("NotEnough");
    if (what == BuildRefusal::GOLD) ShowNotice("hud_not_enough_gold", "Not enough gold");
    else ShowNotice("hud_army_full", "Your army is full");
    engine::ui::Text* figure = what == BuildRefusal::GOLD ? gold : population;
    if (!figure) return;
    reddened_ = figure;
    // This has to come after ShowNotice, which resets the figure left red by an earlier refusal.
    // In the other order, two refusals in a row would save red as the normal colour and the figure
    // would stay red.
    reddenedColor_ = figure->color;
    figure->color = engine::Color::fromBytes(0xff, 0x5a, 0x4a);
}

// Also works with no notice up: the panel is already hidden and reddened_ is null, so no colour is
// touched.
void Hud::HideNotice() {
    notice.SetActive(false);
    noticeUntil_ = -1.0f;
    if (reddened_) reddened_->color = reddenedColor_;
    reddened_ = nullptr;
}

void Hud::UpdateHud() {
    Team* side = LocalTeam();
    if (!side) return;
    // The level's loading decides the build buttons; a battle whose loading did not gets
    // them at its first refresh.
    if (!buildButtonsDecided_ && Battle::CurrentLevel()) UpdateHudForLockedUnits();
    // Every player id other than 1 reads the second player's gold, population and stance.
    const bool second = MatchManager::instance().playerId != 1;
    UpdateGoldText(second ? side->gold2 : side->gold);
    UpdatePopulationText(second ? side->population2 : side->population);
    ShowStance(second ? side->stance2 : side->stance);
}

void Hud::ShowStance(Team::Stance stance) {
    // Only a change of the army's stance moves the toggles: a tap in a match shows at once
    // and is not undone while its frame is on the way.
    if (shownStance_ && *shownStance_ == stance) return;
    // Example: the army defends and the player taps Attack in a match. The stance is still DEFEND,
    // as last shown, so the tapped toggle is left alone; once ATTACK arrives it differs and the
    // toggle is set.
    shownStance_ = stance;
    const HudStanceButton& shown = stance == Team::Stance::ATTACK   ? attackButton
                                   : stance == Team::Stance::DEFEND ? defendButton
                                                                    : garrisonButton;
    // Set without notifying, since the toggle's handler would otherwise send the stance back as a
    // new command.
    if (shown.toggle) shown.toggle->setIsOnWithoutNotify(true);
}

void Hud::UpdateGoldText(std::int32_t amount) {
    // Called by both the event and every fixed update, so an unchanged amount must not rewrite the
    // text.
    if (amount == shownGold_) return;
    shownGold_ = amount;
    if (gold) WriteDigits(gold->text, amount);
}

void Hud::UpdatePopulationText(std::int32_t amount) {
    // Such matches show a limit lower by 10: with a limit of 50 and 12 units the text reads
    // "12/40".
    const std::int32_t limit = GameConstants::PopulationLimit() - (MatchManager::instance().isMultip() ? 10 : 0);
    // The limit is compared too, because it can change while the population stays the same.
    if (amount == shownPopulation_ && limit == shownLimit_) return;
    shownPopulation_ = amount;
    shownLimit_ = limit;
    if (!population) return;
    WriteDigits(population->text, amount);
    population->text += '/';
    AppendDigits(population->text, limit);
}

// --- commands

void Hud::BuildUnit(UnitType type) {
    // A match order goes straight out; the local check for open panels and the challenge count
    // apply only offline.
    if (MatchManager::instance().isOnMatch) {
        BattleCommands::CreateRole(type);
        return;
    }
    if (!IsUnitBuildHudEnabled()) return;
    // Offline the command queues the unit on the friendly side and plays the build sound.
    if (BattleCommands::CreateRole(type) == BattleCommands::Outcome::Applied) CountChallenge(type);
}

// Counts a build towards the battle's challenge, for one kind and on the first campaign level
// only. Callers do so only after an Applied outcome, so refused orders do not count.
void Hud::CountChallenge(UnitType type) {
    if (type != UnitType::ZAZEVOVARO || Progress().CampaignMapLevelSelected() != 1) return;
    Battle* gc = Battle::Controlled();
    if (gc && gc->BattleReward) gc->BattleReward->CurNum += 1;
}

// Shared by the fixed buttons: passes the kind to BuildUnit in a match, and offline goes through
// the same check and count itself.
void Hud::BuildFixed(UnitType kind) {
    if (MatchManager::instance().isOnMatch) {
        BuildUnit(kind);
        return;
    }
    if (!IsUnitBuildHudEnabled()) return;
    if (BattleCommands::CreateRole(kind) == BattleCommands::Outcome::Applied) CountChallenge(kind);
}

// These wrappers take no argument so that they fit the table of member pointers BindWidgets
// attaches to the buttons.
void Hud::BuildMiner() { BuildFixed(UnitType::MINER); }
void Hud::BuildZazevovaro() { BuildFixed(UnitType::ZAZEVOVARO); }
void Hud::BuildArcher() { BuildFixed(UnitType::ARCHER); }
void Hud::BuildRaruzeze() { BuildFixed(UnitType::RARUZEZE); }
void Hud::BuildGiant() { BuildFixed(UnitType::GIANT); }
void Hud::BuildDorururu() { BuildFixed(UnitType::DORURURU); }

void Hud::UnitBuildSound() { SoundManager::PlaySoundUserInterface("build"); }

namespace {
// A panel the battle stands still behind: nothing is bought under it, whatever the level says.
bool UnderAFrozenPanel() {
    // True while the pause menu, the opening scroll or the shop is showing. The two objects are
    // tested in the hierarchy, so one under an inactive parent does not count.
    const Hud* hud = Hud::Instance;
    if (hud && hud->pauseMenu && hud->pauseMenu->activeInHierarchy()) return true;
    if (hud && hud->startOfGameScroll && hud->startOfGameScroll->activeInHierarchy()) return true;
    const GameController* gc = GameController::Instance;
    return gc && gc->inGameShop && gc->inGameShop->isShowingShop;
}
}  // namespace

bool Hud::IsUnitBuildHudEnabled() {
    if (UnderAFrozenPanel()) return false;
    // The running level decides if there is one. Without a level building is allowed only at
    // normal speed, so a time scale of 0 or 2 refuses it.
    if (const Level* level = Level::Instance) return level->IsUnitBuildHudEnabled();
    return engine::World::current().time().timeScale() == 1.0f;
}

// Sets both buttons together, so a call describes the whole display and neither is left over from
// the last one.
void Hud::ShowTowerButtons(bool attackShown, bool defendShown) {
    towerAttackButton.SetShown(attackShown);
    towerDefendButton.SetShown(defendShown);
}

namespace {
// Where the side's army stands against its centre tower, along its direction: 1 past it, 0
// at it, -1 short of it.
int AgainstTower(const Team& side) {
    // The caller must have checked that the side has a tower. Multiplying by the direction makes
    // the larger value the one further forward for either side: facing -1, an army at 3 with its
    // tower at 5 compares -3 with -5 and counts as past it.
    const float p = side.lastPosition;
    const float t = side.tower->transform().position().x;
    if (p == t) return 0;
    const float d = static_cast<float>(side.direction);
    return p * d > t * d ? 1 : -1;
}
}  // namespace

void Hud::Defend(bool) {
    // The argument is not used; the toggle's own state decides. The toggle being switched off by
    // its group calls its handler too, and must not send a command.
    if (!defendButton.toggle || !defendButton.toggle->isOn()) return;
    if (Team* side = LocalTeam(); side && side->tower) {
        // Past the tower the player is offered the attack on it, at the tower neither button.
        // Short of it the buttons stay as they were.
        const int where = AgainstTower(*side);
        if (where == 1) ShowTowerButtons(true, false);
        else if (where == 0) ShowTowerButtons(false, false);
    }
    BattleCommands::ChangeState(Team::Stance::DEFEND);
}

void Hud::Attack(bool) {
    if (!attackButton.toggle || !attackButton.toggle->isOn()) return;
    if (Team* side = LocalTeam(); side && side->tower) {
        // The mirror of Defend: short of the tower the attack on it is offered, at the tower its
        // defence, and past it the buttons are left unchanged.
        const int where = AgainstTower(*side);
        if (where == -1) ShowTowerButtons(true, false);
        else if (where == 0) ShowTowerButtons(false, true);
    }
    BattleCommands::ChangeState(Team::Stance::ATTACK);
}

void Hud::Garrison(bool) {
    if (!garrisonButton.toggle || !garrisonButton.toggle->isOn()) return;
    Battle* gc = Battle::Controlled();
    if (gc && gc->FriendlyTeam && gc->FriendlyTeam->tower) ShowTowerButtons(false, false);
    BattleCommands::ChangeState(Team::Stance::GARRISON);
}

void Hud::DenfendTower() {
    const auto outcome = BattleCommands::ChangeState(Team::Stance::DEFEND);
    // The buttons change only if the order was not refused, and then offer the opposite order.
    if (outcome != BattleCommands::Outcome::Refused) ShowTowerButtons(true, false);
}

void Hud::AttackTower() {
    const auto outcome = BattleCommands::ChangeState(Team::Stance::ATTACK);
    // The counterpart of DenfendTower: after an attack order the defence is offered.
    if (outcome != BattleCommands::Outcome::Refused) ShowTowerButtons(false, true);
}

// --- control panels

void Hud::ActivateUnitControls(UnitType type) {
    // The starting value is the panel for the Sword case, which therefore changes nothing in the
    // switch.
    Controls* panel = zazevovaroControls;
    switch (Kinds::Of(type).panel) {
        case ControlPanel::Bow: panel = archerControls; break;
        case ControlPanel::Spear: panel = raruzezeControls; break;
        case ControlPanel::Mage: panel = dorururuControls; break;
        case ControlPanel::Giant: panel = giantControls; break;
        case ControlPanel::Miner: panel = minerControls; break;
        case ControlPanel::Sword: break;
    }
    const Unit* selected = UserInterface::instance ? UserInterface::instance->UnitSelected() : nullptr;
    // False with no unit selected and for a unit its team's controller should drive; in both cases
    // the loop below hides every panel.
    const bool steered = selected && !selected->shouldTeamController();
    // A panel only for a unit the player drives: its buttons would fight the unit's AI.
    for (Controls* c : ControlPanels()) {
        if (!c) continue;
        const bool shown = c == panel && steered;
        c->gameObject().setActive(shown);
    }
    // Recorded even when the panel stays hidden, so currentControls being set does not mean that a
    // panel is showing.
    currentControls = panel;
    if (panel && panel->joystick) panel->joystick->gameObject().setActive(steered);
}

void Hud::HideUnitControls() {
    for (Controls* c : ControlPanels())
        if (c) c->gameObject().setActive(false);
    // Cleared along with the panels, so nothing goes on reading a hidden one as current.
    currentControls = nullptr;
}

// Returns true when the unlock menu took the win screen's place, and false, with nothing changed,
// when there are no unlocks to show.
bool Hud::ShowUnitUnlocks() {
    if (!Progress().HasUnitUnlocksToShow()) return false;
    Progress().QueueUnitUnlocks();
    SetObjectActive(unitUnlockedMenu, true);
    SetObjectActive(winScreen, false);
    return true;
}

// Turns the HUD's input on or off; what is drawn stays the same. Canvases only stop or start
// catching touches, while the groups also change whether their controls respond.
void Hud::SetCanvasActive(bool b) {
    for (engine::ui::CanvasComponent* c : canvases)
        if (c) c->canvas().blocksRaycasts = b;
    for (Widget* g : canvasGroups) {
        if (!g) continue;
        g->blocksRaycasts = b;
        g->interactable = b;
    }
}

// Expects x from 0 to 1, which BlurPasses ensures by clamping first. The halves mirror each other
// and meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
float Hud::easeInOutQuad(float x) { return x < 0.5f ? 2 * x * x : 1 - (2 - 2 * x) * (2 - 2 * x) / 2; }

}  // namespace ardenfall
