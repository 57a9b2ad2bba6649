/*
 * Runs the screen shown while a recorded match is replayed: a panel per side with stance, gold,
 * population and unit buttons, plus the playback controls, and a similar panel for the partner in
 * a shared match. Waking binds the widgets by name; UpdateHud then takes the teams from the
 * current battle and builds the buttons, and each frame copies the teams' state into the widgets.
 * The playback speed lives in the playing level, so the controls read and write it through
 * PlaybackSpeed.
 */
#include "battle/control/hud/fight_back_controller.h"

#include <algorithm>
#include <charconv>

#include "battle/control/fight_back_match_level.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/skin.h"
#include "battle/ports/frontend_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ardenfall {

namespace {

using engine::ui::Widget;

// The cast makes a widget with the right name but another type count as not found, so callers need
// just one null check.
template <class T>
T* FindAs(const Widget& root, std::string_view name) {
    return dynamic_cast<T*>(hud_widgets::FindIn(root, name));
}

void Show(Widget* w, bool shown) {
    if (w) w->active = shown;
}

// Assigns only when the value differs, so the refresh of each frame leaves an unchanged label
// untouched.
void SetText(engine::ui::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

// A 32-bit value needs at most 11 characters, sign included, so the buffer cannot run out.
std::string Number(std::int32_t value) {
    char digits[16];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The cost a side panel's button shows: the kind's table cost, less a tenth when the local
// player's skin for it lowers build costs and skins count in this match.
std::int32_t PanelCost(UnitType type, std::int32_t player) {
    const UnitLockData* conf = UnitLockData::GetUnitConfData(type);
    // A kind without a table row is shown with cost 0.
    std::int32_t cost = conf ? conf->buildMinenum : 0;
    const MatchManager& mm = MatchManager::instance();
    if (mm.CanUseSkin(mm.teamId, player)) {
        const Skin* skin = Hooks().SkinOfChoice(type, mm.GetCurrentSkin(type, mm.teamId, player));
        // Integer division drops the fraction: a cost of 125 gives 11250 / 100 = 112.
        if (skin && skin->hasBuildCostDecrease) cost = cost * 90 / 100;
    }
    return cost;
}

// A new button from the template under `parent`, next to the ones already there; null
// when the template has no button.
HudUnitButton* MakeButton(engine::Component& owner, const engine::TemplateRef& prefab, Widget& parent,
                          UnitType type, Team* team, std::int32_t player) {
    engine::Object& made = owner.world().instantiate(*prefab, &owner.transform());
    auto* script = made.getComponentInChildren<HudUnitButton>(true);
    auto* prototype = made.getComponentInChildren<engine::ui::CanvasComponent>(true);
    if (!script || !prototype) return nullptr;
    // The template's widgets go under the panel's row; its own canvas draws nothing.
    prototype->setEnabled(false);
    // The child count from before the template is instantiated serves twice: it shows whether a
    // widget was added at all, and it is the slot number of the new button.
    const std::size_t index = parent.children().size();
    prototype->widgets().instantiate(parent);
    if (parent.children().size() <= index) return nullptr;
    // The newest child is the root of the template's widgets. It must be a button itself; one
    // nested deeper is not accepted.
    auto* button = dynamic_cast<engine::ui::Button*>(parent.children().back().get());
    if (!button) return nullptr;
    // Slots are 80 units apart and start at 40: the first button lands at x = 40, the third at 80
    // * 2 + 40 = 200. Every child already in the row counts as a slot, whatever put it there.
    button->rect.anchoredPosition = {80.0f * static_cast<float>(index) + 40.0f, 0.0f};
    button->rect.localScale = {1.0f, 1.0f};
    script->unitType = type;
    script->team = team;
    // Watching, a press builds nothing: the click is not wired.
    script->Bind(button, false);
    Show(script->cancelButton, false);
    script->SetCost(PanelCost(type, player));
    script->ShowPicture();
    // The match-wide list gets the button here; the caller adds it to its own createdButtons as
    // well.
    MatchHandle::hudUnitButtons().push_back(script);
    return script;
}

}  // namespace

// ---------------------------------------------------------------- side panel

void SidePanel::Bind(const Widget& root) {
    // Names are looked up below the panel's own root, so the friendly, enemy and partner panels
    // can all use the same widget names.
    pop = FindAs<engine::ui::Text>(root, "Pop");
    gold = FindAs<engine::ui::Text>(root, "Gold");
    towerAttackButton = hud_widgets::FindIn(root, "TowerAttack");
    towerDefendButton = hud_widgets::FindIn(root, "TowerDefend");
    attackButton = hud_widgets::FindIn(root, "Attack");
    defendButton = hud_widgets::FindIn(root, "Defend");
    grassButton = hud_widgets::FindIn(root, "Garrison");
    matchUnitButtons = hud_widgets::FindIn(root, "Units");
}

// After a ShowStance at most one indicator is active, so the order of this list matters only while
// the layout's initial state still stands. Null means that none is shown.
Widget* SidePanel::ShownIndicator() const {
    for (Widget* w : {towerAttackButton, towerDefendButton, attackButton, defendButton, grassButton})
        if (w && w->active) return w;
    return nullptr;
}

// Both ShowStance overloads begin with this; without it the indicator of the previous stance would
// stay lit beside the new one.
void SidePanel::HideStance() const {
    for (Widget* w : {attackButton, defendButton, grassButton, towerAttackButton, towerDefendButton}) Show(w, false);
}

void SidePanel::ShowStance(Team::Stance stance) const {
    HideStance();
    switch (stance) {
        case Team::Stance::GARRISON: Show(grassButton, true); break;
        case Team::Stance::DEFEND: Show(defendButton, true); break;
        case Team::Stance::ATTACK: Show(attackButton, true); break;
    }
}

void SidePanel::ShowStance(Team::Stance stance, float towerX, std::int32_t direction, float lastPoint) const {
    HideStance();
    // Multiplying both positions by the direction measures them along the side's own advance, so
    // one comparison serves both sides. With direction -1, the tower at 10 and the last point at
    // 4, the test is -10 < -4: the point lies beyond the tower and towerDefendButton is shown.
    const float d = static_cast<float>(direction);
    switch (stance) {
        case Team::Stance::GARRISON: Show(grassButton, true); break;
        // Defending beyond the tower (seen from the side's own statue) is holding it.
        case Team::Stance::DEFEND: Show(towerX * d < d * lastPoint ? towerDefendButton : defendButton, true); break;
        // This is an exact comparison: only a last point equal to the tower's x counts as
        // attacking the tower, and a point just beside it shows the plain attack indicator.
        case Team::Stance::ATTACK: Show(lastPoint != towerX ? attackButton : towerAttackButton, true); break;
    }
}

void SidePanel::ShowInfo(std::int32_t goldValue, std::int32_t population) const {
    SetText(gold, Number(goldValue));
    SetText(pop, Number(population));
}

// ---------------------------------------------------------------- texts

std::string FightBackController::SpeedText(float value) {
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.5 is shown as 0.5 and 2 as 2, with no trailing zeros.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return "X  " + std::string(digits, end);
}

// Only the total is held at zero or above; the elapsed seconds are passed on as they are and may
// exceed the total.
std::string FightBackController::TimeText(std::int32_t seconds, std::int32_t gameTime) {
    return GameController::FormatTime(seconds) + "/" + GameController::FormatTime(std::max(gameTime, 0));
}

float FightBackController::BarFill(std::int32_t seconds, std::int32_t gameTime) {
    // A record of no length (only ever from outside) shows a full bar.
    if (gameTime <= 0) return 1.0f;
    // The casts keep the fraction that integer division would lose: 90 of 360 seconds fill 0.25.
    // Playback that runs past the recorded length stays at a full bar.
    return std::clamp(static_cast<float>(seconds) / static_cast<float>(gameTime), 0.0f, 1.0f);
}

// An unknown name gives the same result as the kind NONE, so a caller that must tell them apart
// has to look at the name too, as UpdateHud does.
UnitType FightBackController::KindByName(std::string_view name) {
    return ParseUnitType(name).value_or(UnitType::NONE);
}

// ---------------------------------------------------------------- component

void FightBackController::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // This one name stands for the whole group registered below. A repeated call stops here, which
    // is needed because MatchMultipleHud::registerComponents forwards to this method.
    if (registry.find("FightBackController")) return;
    HudUnitButton::registerComponents();
    registry.add<FightBackController>("FightBackController")
        .field("canvas", &FightBackController::canvas)
        .field("mainHeightCanvas", &FightBackController::mainHeightCanvas)
        .field("matchUnitButton", &FightBackController::matchUnitButton)
        .method("Quick", &FightBackController::Quick)
        .method("Solw", &FightBackController::Solw)
        .method("Pause", &FightBackController::Pause)
        .method("Continue", &FightBackController::Continue)
        .method("Quit", &FightBackController::Quit);
    registry.add<MatchMultipleHud>("MatchMultipleHud")
        .field("canvas", &MatchMultipleHud::canvas)
        .field("matchUnitButton", &MatchMultipleHud::matchUnitButton);
    FightBackMatchLevel::registerComponents();
    LoopBackMatch::registerComponents();
}

void FightBackController::awake() {
    // Instance, the widgets and the HUD's link are set before the object may switch itself off, so
    // whoever turns it on later finds it ready.
    Instance = this;
    BindWidgets();
    if (Hud::Instance) Hud::Instance->fightBackController = this;
    // Only a replay shows it (the replay level turns it on).
    if (!FightBackMatchLevel::fightBack) gameObject().setActive(false);
}

void FightBackController::onDestroy() {
    // Each pointer is cleared only if it still refers to this object; a newer controller that has
    // already taken its place stays registered.
    if (Instance == this) Instance = nullptr;
    if (Hud::Instance && Hud::Instance->fightBackController == this) Hud::Instance->fightBackController = nullptr;
}

void FightBackController::BindWidgets() {
    if (!canvas) canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    const engine::ui::Canvas& root = canvas->canvas();
    if (Widget* friendly = hud_widgets::FindIn(root, "FriendlyPanel")) friendlyUser.Bind(*friendly);
    if (Widget* enemy = hud_widgets::FindIn(root, "EnemyPanel")) enemyUser.Bind(*enemy);
    slowButton = hud_widgets::FindIn(root, "Slower");
    quikButton = hud_widgets::FindIn(root, "Faster");
    speed = FindAs<engine::ui::Text>(root, "Speed");
    time = FindAs<engine::ui::Text>(root, "Time");
    ProcessBar = FindAs<engine::ui::Image>(root, "ProgressFill");
    // Handlers are appended, so binding a second time would make one click act twice. Each handler
    // holds this, so the controller must live as long as its buttons can be clicked.
    const auto wire = [&](const char* name, void (FightBackController::*action)()) {
        if (auto* button = FindAs<engine::ui::Button>(root, name)) button->onClick.push_back([this, action] { (this->*action)(); });
    };
    wire("Slower", &FightBackController::Solw);
    wire("Faster", &FightBackController::Quick);
    wire("PauseButton", &FightBackController::Pause);
    wire("QuitButton", &FightBackController::Quit);
}

// Meant to run once per replay, when the battle has its teams: buttons are added to the rows and
// earlier ones are not removed, so a second call would double them.
void FightBackController::UpdateHud(const FightBack& fightBack) {
    const Battle& battle = Battle::Current();
    // Repeated here because awake can make this link only if the HUD already exists at that
    // moment.
    if (Hud::Instance) Hud::Instance->fightBackController = this;
    friendlyTeam = battle.FriendlyTeam;
    enemyTeam = battle.EnemyTeam;
    // Defend is just the starting picture; the next update replaces it with the side's real state.
    if (friendlyTeam) UpdateStance(*friendlyTeam, Team::Stance::DEFEND, friendlyUser);
    if (enemyTeam) UpdateStance(*enemyTeam, Team::Stance::DEFEND, enemyUser);
    // The player's own HUD goes; its pause menu (an object of its own) stays usable.
    if (mainHeightCanvas && mainHeightCanvas != &gameObject()) {
        // Reached only for an object other than this one, since switching off its own object would
        // take the replay panel down too.
        mainHeightCanvas->setActive(false);
    } else if (Hud::Instance && Hud::Instance->hudCanvas) {
        // With no separate object to switch off, only the HUD's canvas component is disabled and
        // its object stays active.
        Hud::Instance->hudCanvas->setEnabled(false);
    }
    const BattleLevel* level = Battle::CurrentLevel();
    const auto buttons = [&](const nlohmann::json& loadout, Team* team, Widget* parent, const char* who) {
        // On a JSON value that is not an object, find also returns end(), so a malformed loadout
        // takes the same fallback as an empty one.
        const auto it = loadout.find("unitTypes");
        if (it == loadout.end() || !it->is_array() || it->empty()) {
            // No kinds of its own (a fresh profile, the computer's side): the side built
            // from the level's kinds, as its HUD offered them.
            const TeamVariables* vars = !level ? nullptr : team == friendlyTeam ? level->friendlyTeam : level->enemyTeam;
            // Without a current level, or without settings for this side, the side simply gets no
            // buttons.
            if (vars)
                for (UnitType kind : vars->unitTypes) CreateHudBuildButton(kind, team, parent);
            return;
        }
        for (const nlohmann::json& entry : *it) {
            // An entry that is not a string is turned into its JSON text, for example the number 7
            // into "7". It can then be looked up and named in the warning, where get would throw a
            // type error.
            const std::string name = entry.is_string() ? entry.get<std::string>() : entry.dump();
            const UnitType kind = KindByName(name);
            // A record from outside may name kinds this game does not have.
            if (kind == UnitType::NONE && name != "NONE") {
                engine::logger("battle")->warn("replay {}: {} names no unit kind \"{}\"; no button for it",
                                               fightBack.id, who, name);
                continue;
            }
            // An entry spelled NONE passes the test above without a warning, and
            // CreateHudBuildButton then makes nothing for it.
            CreateHudBuildButton(kind, team, parent);
        }
    };
    buttons(fightBack.p1, friendlyTeam, friendlyUser.matchUnitButtons, "p1");
    buttons(fightBack.p2, enemyTeam, enemyUser.matchUnitButtons, "p2");
}

void FightBackController::update() { UpdateLogic(); }

void FightBackController::RefreshSide(Team* team, float& lastPoint, const UserInfo& panel) const {
    if (!team) return;
    // Where a side has a tower, its indicator always tells whether it holds it.
    if (team->tower) {
        UpdateStance(*team, team->lastPosition, panel);
    } else {
        // The type of the second argument picks the overload: a position leads to the comparison
        // with the tower, a stance directly to the plain indicators.
        UpdateStance(*team, team->stance, panel);
    }
    lastPoint = team->lastPosition;
    UpdateInfo(*team, panel);
}

void FightBackController::UpdateLogic() {
    RefreshSide(friendlyTeam, friendlyLastPoint, friendlyUser);
    RefreshSide(enemyTeam, enemyLastPoint, enemyUser);
    RefreshControls();
}

void FightBackController::RefreshControls() {
    const float* playback = PlaybackSpeed();
    // With no replay playing, everything below is left alone, the spell bar included.
    if (!playback) return;
    // Watching, no spells are cast: the spell bar stays away.
    if (Hud::Instance && Hud::Instance->inventoryHud && Hud::Instance->inventoryHud->activeSelf())
        Hud::Instance->inventoryHud->setActive(false);
    // The pause menu was closed: playback goes on.
    if (*playback == 0.0f && Hud::Instance && Hud::Instance->pauseMenu && !Hud::Instance->pauseMenu->activeSelf())
        Continue();
    // The pointer reaches the level's own value, so a Continue just above already counts here. The
    // strict comparisons hide a button once its limit is reached.
    Show(slowButton, *playback > kSlowest);
    Show(quikButton, *playback < kFastest);
    SetText(speed, SpeedText(*playback));
    // frameTime counts 4096 units to the second, and the division keeps whole seconds: 10000 gives
    // 2.
    const std::int32_t seconds = MatchManager::instance().frameTime / 4096;
    // Without a record the length is 0, which BarFill turns into a full bar.
    const std::int32_t length = FightBackMatchLevel::fightBack ? FightBackMatchLevel::fightBack->gameTime : 0;
    SetText(time, TimeText(seconds, length));
    if (ProcessBar) ProcessBar->fillAmount = BarFill(seconds, length);
}

void FightBackController::UpdateStance(const Team& team, float lastPoint, const UserInfo& panel) const {
    // With no tower there is no position to compare, so lastPoint is ignored.
    if (!team.tower) return panel.ShowStance(team.stance);
    panel.ShowStance(team.stance, team.tower->transform().position().x, team.direction, lastPoint);
}

// Ignores the team, and with it any tower: the given stance is shown by its plain indicator.
void FightBackController::UpdateStance(const Team&, Team::Stance stance, const UserInfo& panel) const {
    panel.ShowStance(stance);
}

void FightBackController::HideStance(const UserInfo& panel) const { panel.HideStance(); }

void FightBackController::UpdateInfo(const Team& team, const UserInfo& panel) const {
    panel.ShowInfo(team.gold, team.population);
}

// Returns null for the kind NONE, an unset template or a missing row, so UpdateHud can pass its
// values on unchecked.
HudUnitButton* FightBackController::CreateHudBuildButton(UnitType type, Team* team, Widget* parent) {
    if (type == UnitType::NONE || !matchUnitButton || !parent) return nullptr;
    HudUnitButton* made = MakeButton(*this, matchUnitButton, *parent, type, team, 1);
    if (made) createdButtons.push_back(made);
    return made;
}

// ---------------------------------------------------------------- playback controls

float* FightBackController::PlaybackSpeed() {
    // The result points into the level itself, so writing through it changes the playback at once.
    // It is valid only as long as that level exists; each caller fetches it anew and none keeps
    // it.
    FightBackMatchLevel* level = FightBackMatchLevel::Playing();
    return level ? &level->speed : nullptr;
}

void FightBackController::Quick() {
    // Doubling 0 leaves 0, so this does not end a pause.
    if (float* s = PlaybackSpeed()) *s = std::min(kFastest, *s * 2.0f);
}

void FightBackController::Solw() {
    // The lower limit keeps repeated halving from creeping towards 0, the value that the other
    // methods read as paused.
    if (float* s = PlaybackSpeed()) *s = std::max(kSlowest, *s * 0.5f);
}

void FightBackController::Pause() {
    float* s = PlaybackSpeed();
    // A second Pause must stop here: it would store 0 in lastSpeed, and Continue could then no
    // longer restart the playback.
    if (!s || *s == 0.0f) return;
    lastSpeed = *s;
    *s = 0.0f;
    // Opening the menu is part of the pause: RefreshControls calls Continue as soon as it finds
    // speed 0 with the menu closed, so without this line the pause would end at the next update.
    if (Hud::Instance && Hud::Instance->pauseMenu) Hud::Instance->pauseMenu->setActive(true);
}

void FightBackController::Continue() {
    // Only a pause is undone: a menu closed without one leaves the chosen speed.
    if (float* s = PlaybackSpeed(); s && *s == 0.0f) *s = lastSpeed;
}

void FightBackController::Quit() {
    // The lobby's scene when the game has one; the loading screen falls back to the main menu.
    Frontend().LoadScene("MatchScene");
}

// ---------------------------------------------------------------- partner panel

void MatchMultipleHud::registerComponents() { FightBackController::registerComponents(); }

void MatchMultipleHud::awake() {
    // Binding comes first, so the HUD receives a panel whose widgets are already set.
    BindWidgets();
    if (Hud::Instance) Hud::Instance->matchMultipleHud = this;
}

void MatchMultipleHud::BindWidgets() {
    if (!canvas) canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    // Without a PartnerPanel the panel stays empty, and CreateHudBuildButton then returns null for
    // lack of a row.
    if (Widget* root = hud_widgets::FindIn(canvas->canvas(), "PartnerPanel")) panel.Bind(*root);
}

void MatchMultipleHud::UpdateInfo(const Team& team, std::int32_t id) const {
    // Both partners share one Team object: id 1 reads the plain fields, and any other id reads
    // those ending in 2.
    panel.ShowInfo(id == 1 ? team.gold : team.gold2, id == 1 ? team.population : team.population2);
}

void MatchMultipleHud::UpdateStance(const Team& team, float lastPoint, std::int32_t id) const {
    // The stance is kept per player, while the tower and the direction used below belong to the
    // whole team.
    const Team::Stance stance = id == 1 ? team.stance : team.stance2;
    if (!team.tower) return panel.ShowStance(stance);
    panel.ShowStance(stance, team.tower->transform().position().x, team.direction, lastPoint);
}

void MatchMultipleHud::UpdateStance(const Team&, Team::Stance stance) const { panel.ShowStance(stance); }

void MatchMultipleHud::HideStance() const { panel.HideStance(); }

HudUnitButton* MatchMultipleHud::CreateHudBuildButton(UnitType type, Team* team, std::int32_t id) {
    if (type == UnitType::NONE || !matchUnitButton || !panel.matchUnitButtons) return nullptr;
    // Here id only decides whose skins set the shown cost; the player the button belongs to is set
    // separately below.
    HudUnitButton* made = MakeButton(*this, matchUnitButton, *panel.matchUnitButtons, type, team, id);
    if (!made) return nullptr;
    // The partner's button: the local player's id with its two values swapped.
    made->playerid = MatchManager::instance().playerId == 1 ? 2 : 1;
    createdButtons.push_back(made);
    return made;
}

}  // namespace ardenfall
