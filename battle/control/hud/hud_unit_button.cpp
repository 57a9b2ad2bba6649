/*
 * Drives one unit button: its picture, price, queue count, build spinner and general's star, all
 * derived from the team's state. Bind connects the widgets and remembers their normal colours;
 * start then hides the queue widgets and works out whether the unit is a general. Outside a match
 * update calls UpdateLogic each frame, while in a match that call has to come from elsewhere.
 * UpdateLogic writes in layers, later steps overriding the spinner or star set by earlier ones, so
 * the order of its steps matters. Taps go out through BuildUnit and CancelButton.
 */
#include "battle/control/hud/hud_unit_button.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/control/hud/hud.h"
#include "battle/core/battle.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/match/battle_commands.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

constexpr std::int32_t kCrawlerCostCap = 150;

// Writes a number into a text, reusing its buffer (no allocation once it is long enough).
void WriteNumber(engine::ui::Text* text, std::int32_t value) {
    if (!text) return;
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion always fits.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text->text.assign(digits, end);
}

void SetShown(engine::ui::Widget* w, bool shown) {
    if (w) w->active = shown;
}

// A missing widget counts as hidden.
bool IsShown(const engine::ui::Widget* w) { return w && w->active; }

bool HasUnitOfKind(const Team& team, UnitType kind) {
    return std::any_of(team.units.begin(), team.units.end(), [kind](const Unit* u) { return u && u->type == kind; });
}

bool QueueHolds(const std::vector<Team::UnitBuildQueue>& queue, UnitType kind) {
    return std::any_of(queue.begin(), queue.end(), [kind](const Team::UnitBuildQueue& e) { return e.type == kind; });
}

}  // namespace

void HudUnitButton::registerComponents() {
    // Repeated calls register the component once.
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::instance()
        .add<HudUnitButton>("HudUnitButton")
        .field("canvas", &HudUnitButton::canvas)
        .field("path", &HudUnitButton::path)
        .property("unitType", &HudUnitButton::UnitTypeName, &HudUnitButton::SetUnitTypeName)
        .field("pulseRate", &HudUnitButton::pulseRate)
        .field("pulseDistance", &HudUnitButton::pulseDistance)
        .field("playerid", &HudUnitButton::playerid);
}

std::string HudUnitButton::UnitTypeName() const { return std::string(to_string(unitType)); }

void HudUnitButton::SetUnitTypeName(const std::string& name) {
    // An unknown name leaves the current type as it is.
    if (auto kind = ParseUnitType(name)) unitType = *kind;
}

const engine::ui::WidgetBindings<HudUnitButton>& HudUnitButton::Widgets() {
    // Built on first use and shared by all buttons; it maps child widget names to the members that
    // Bind fills.
    static const engine::ui::WidgetBindings<HudUnitButton> bindings{{
        {"Picture", &HudUnitButton::typeImage},
        {"Spinner", &HudUnitButton::buildTimer},
        {"Count", &HudUnitButton::queueCount},
        {"Cancel", &HudUnitButton::cancelButton},
        {"Cost", &HudUnitButton::cost},
        {"Star", &HudUnitButton::generalStar},
    }};
    return bindings;
}

void HudUnitButton::Bind(engine::ui::Button* widget, bool wireClick) {
    button = widget;
    // Set even for a null widget, so start does not go on to look one up by path after an explicit
    // Bind.
    bound_ = true;
    if (!widget) return;
    // Must come before the rest: cost, cancelButton and typeImage are filled here and used below.
    Widgets().bind(*widget, *this);
    _outline = widget;
    _outline->outline.enabled = false;
    // The normal colours are kept because ShowAffordable overwrites them and needs the originals
    // to restore.
    faceColor_ = widget->color;
    if (cost) costColor_ = cost->color;
    looksAffordable_ = true;
    // Each Bind adds click handlers without removing old ones, so binding the same widget twice
    // would make one tap act twice.
    if (wireClick) widget->onClick.push_back([this] { BuildUnit(); });
    if (cancelButton) cancelButton->onClick.push_back([this] { CancelButton(); });
    // Reads unitType, so the type has to be set before Bind for the right picture to appear.
    ShowPicture();
}

void HudUnitButton::ShowPicture() {
    if (!typeImage) return;
    if (auto sprite = GetSpirteByUnitType(unitType)) {
        typeImage->sprite = *sprite;
        return;
    }
    // Drawn pictures: a child per kind under the picture; the kind's own, else "Default".
    const std::string_view name = to_string(unitType);
    // Decided once for all children, so exactly the matching names show: a kind with its own child
    // hides "Default", and one without falls back to it.
    const bool hasOwn = typeImage->find(name) != nullptr;
    for (const auto& child : typeImage->children())
        child->active = hasOwn ? child->name == name : child->name == "Default";
}

void HudUnitButton::start() {
    if (!bound_ && canvas && !path.empty()) Bind(canvas->canvas().findAs<engine::ui::Button>(path));
    // The search includes inactive objects, as the effect may be switched off until training haste
    // first needs it.
    _whipActivatedParticleSystem = gameObject().getComponentInChildren<engine::ParticleSystem>(true);
    SetShown(queueCount, false);
    SetShown(buildTimer, false);
    // Computed once; a later change of unitType does not update it.
    isGeneral = std::find(UnitLockData::generals.begin(), UnitLockData::generals.end(), unitType) !=
                UnitLockData::generals.end();
}

void HudUnitButton::update() {
    // Left out during a match, where logic frames and the frames drawn between them are told apart
    // by UpdateLogic's argument.
    if (!MatchManager::instance().isOnMatch) UpdateLogic(false);
}

const std::vector<Team::UnitBuildQueue>* HudUnitButton::Queue(std::int32_t player) const {
    if (!team) return nullptr;
    // Player 1 has the first queue of the team, any other player id the second.
    return player == 1 ? &team->buildQueue : &team->buildQueue2;
}

void HudUnitButton::SetCost(std::int32_t value) {
    // shownCost_ is kept even without a cost text, because CanAfford checks the gold against it.
    if (value == shownCost_ && cost) return;
    shownCost_ = value;
    WriteNumber(cost, value);
}

bool HudUnitButton::CanAfford() const {
    if (!team) return true;
    const std::int32_t gold = playerid == 1 ? team->gold : team->gold2;
    // Gold equal to the cost is enough.
    if (shownCost_ > gold) return false;
    const UnitLockData* conf = UnitLockData::GetUnitConfData(unitType);
    // A multiplayer match lowers the limit by 10. With a limit of 60 that leaves 50: a population
    // of 45 can take a unit of 5 but not one of 6.
    const std::int32_t limit = GameConstants::PopulationLimit() - (MatchManager::instance().isMultip() ? 10 : 0);
    return !conf || team->GetPopulation(playerid) + conf->pupolationnum <= limit;
}

void HudUnitButton::ShowAffordable(bool affordable) {
    // Colours are written only when the state flips, not on every update.
    if (affordable == looksAffordable_) return;
    looksAffordable_ = affordable;
    // The multiplication may scale alpha too, so the original alpha is put back: the face darkens
    // without turning transparent.
    if (button) button->color = affordable ? faceColor_ : (faceColor_ * 0.55f).withAlpha(faceColor_.a);
    if (typeImage) typeImage->alpha = affordable ? 1.0f : 0.4f;
    if (cost) cost->color = affordable ? costColor_ : engine::Color::fromBytes(0xff, 0x6a, 0x5a);
}

// The star takes the place of the price; one is hidden whenever the other shows.
void HudUnitButton::ShowGeneralStar(bool shown) {
    SetShown(generalStar, shown);
    SetShown(cost, !shown);
}

void HudUnitButton::UpdateLogic(bool isInsertFrameAnimation) {
    Battle* gc = Battle::Controlled();
    if (!gc) return;
    if (!team) {
        // Looked up once and then kept, as the button belongs to the local side.
        team = MatchManager::instance().teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
        if (!team) return;
    }

    if (unitType == UnitType::CRAWLER) {
        if (auto it = team->buildUnitNums.find(unitType); it != team->buildUnitNums.end()) {
            const UnitLockData* conf = UnitLockData::GetUnitConfData(unitType);
            const std::int32_t base = conf ? conf->buildMinenum : 0;
            // The price rises by 5 per counted unit up to the cap: with a base of 50, 4 units give
            // 70, and from 20 units on it stays at 150. Before the type has an entry the price is
            // left alone.
            SetCost(std::min(base + 5 * it->second, kCrawlerCostCap));
        }
    }

    // After the price update, since CanAfford compares the gold with shownCost_.
    ShowAffordable(CanAfford());

    const std::int32_t n = team->NumberOfUnitsInBuildQueue(unitType, playerid);
    if (n <= 0)
        HideBuildQueueInfo();
    else
        SetBuildQueueInfo(n, isInsertFrameAnimation);

    // While haste is active the outline pulses and the function returns here, so the fit-type and
    // star steps below wait until it ends.
    if (team->IsSpellActive(Item::TRAINING_HASTE) && _outline && _whipActivatedParticleSystem) {
        _outline->outline.enabled = true;
        if (!_whipActivatedParticleSystem->gameObject().activeSelf())
            _whipActivatedParticleSystem->gameObject().setActive(true);
        if (!_whipActivatedParticleSystem->isPlaying()) _whipActivatedParticleSystem->play();
        // The sine swings the offset between -pulseDistance and +pulseDistance, so the outline
        // crosses the centre twice per cycle.
        const float d = pulseDistance * std::sin(MatchHandle::time() * pulseRate);
        _outline->outline.distance = {d, d};
        return;
    }
    // Stops the child systems as well, and only while the main one still emits, so the stop is not
    // repeated each frame.
    if (_whipActivatedParticleSystem && _whipActivatedParticleSystem->isEmitting())
        for (engine::ParticleSystem* p :
             _whipActivatedParticleSystem->gameObject().getComponentsInChildren<engine::ParticleSystem>(true))
            p->stop();
    if (_outline) _outline->outline.enabled = false;

    // Runs after the queue display and overrides it: for a unit with required kinds the spinner
    // stays visible, empty when the team has all of them and full while one is missing.
    if (const std::vector<UnitType>* kinds = Team::GetUnitFitTypes(unitType); kinds && !kinds->empty() && buildTimer) {
        const bool allThere =
            std::all_of(kinds->begin(), kinds->end(), [this](UnitType k) { return HasUnitOfKind(*team, k); });
        buildTimer->active = true;
        buildTimer->fillAmount = allThere ? 0.0f : 1.0f;
    }

    if (isGeneral) ShowGeneralStar(QueueHolds(team->buildQueue, unitType) || HasUnitOfKind(*team, unitType));
}

void HudUnitButton::BuildUnit() {
    const MatchManager& mm = MatchManager::instance();
    // Only the button of the local player reacts, and none does during a fight back.
    if (mm.isFightBack || playerid != mm.playerId) return;
    if (Hud::Instance) Hud::Instance->BuildUnit(unitType);
    // Checked right after the request, so a unit queued at once shows its star without waiting for
    // the next UpdateLogic.
    if (isGeneral && team && QueueHolds(team->buildQueue, unitType)) ShowGeneralStar(true);
}

void HudUnitButton::CancelButton() {
    const MatchManager& mm = MatchManager::instance();
    if (mm.isFightBack) return;
    // In a match the cancel goes out as a command and the queue is not changed here; outside one
    // it is taken from the queue directly.
    if (mm.isOnMatch) {
        BattleCommands::CancelCreate(unitType);
    } else {
        if (!team) {
            if (Battle* gc = Battle::Controlled()) team = gc->FriendlyTeam;
        }
        if (team) team->DeQueueUnit(unitType, 1);
        if (isGeneral) ShowGeneralStar(false);
    }
    SoundManager::PlaySoundUserInterface("UnitBuild-Cancel");
}

void HudUnitButton::SetBuildQueueInfo(std::int32_t count, bool isInsertFrameAnimation) {
    if (HasNumberToShowChanged(count)) SetBuildQueueText(count);
    // Only the unit at the front of the queue is in progress; the others wait with a full spinner.
    if (ThisUnitTypeIsCurrentlyBuilding())
        SetCurrentlyBuildingSpinnerWhenItsOurUnit(isInsertFrameAnimation);
    else
        SetCurrentlyBuildingSpinnerToFull();
    ShowBuildQueueInfo();
}

void HudUnitButton::ShowBuildQueueInfo() {
    // The work is done only on the change from hidden to shown, so the cancel button's visibility
    // is decided at that moment.
    if (IsShown(queueCount)) return;
    SetShown(queueCount, true);
    SetShown(buildTimer, true);
    const MatchManager& mm = MatchManager::instance();
    if (!mm.isFightBack && playerid == mm.playerId) SetShown(cancelButton, true);
}

void HudUnitButton::HideBuildQueueInfo() {
    if (!IsShown(queueCount)) return;
    SetShown(queueCount, false);
    SetShown(buildTimer, false);
    SetShown(cancelButton, false);
}

void HudUnitButton::SetBuildQueueText(std::int32_t count) {
    WriteNumber(queueCount, count);
    _numToShow = count;
}

bool HudUnitButton::ThisUnitTypeIsCurrentlyBuilding() const {
    const auto* queue = Queue(playerid);
    return queue && !queue->empty() && queue->front().type == unitType;
}

void HudUnitButton::SetCurrentlyBuildingSpinnerWhenItsOurUnit(bool isInsertFrameAnimation) {
    const auto* queue = Queue(playerid);
    if (!queue || queue->empty()) return;
    const Team::UnitBuildQueue& first = queue->front();
    // A zero build time would be a division by zero below.
    if (first.buildTime == 0) return;
    const float step = MatchHandle::deltaTime();
    float a = 0.0f;
    if (isInsertFrameAnimation) {
        const float frame = engine::World::current().time().unscaledDeltaTime();
        // Adds up the frame time since the last logic frame, capped at one logic step. With a step
        // of 0.1 and frames of 0.016 it goes 0.016, 0.032 and so on, and stays at 0.1 if the next
        // logic frame is late.
        a = std::min(frame + isInsertFrameAnimationDeltaTime, step);
    }
    // A logic frame passes false and stores 0 here, which starts the count again.
    isInsertFrameAnimationDeltaTime = a;
    const float r = static_cast<float>(first.timeRemaining);
    const float b = static_cast<float>(first.buildTime);
    if (!buildTimer) return;
    if (a == 0.0f) {
        // The exact value, kept as the starting point for the frames in between. With 4 of 10 left
        // it is 0.4, and 0.032 later the spinner shows 0.3968.
        logicFill_ = r / b;
        buildTimer->fillAmount = logicFill_;
        return;
    }
    // Between two logic frames the spinner runs on towards the next frame's value (the
    // queue lowers timeRemaining by one step per logic frame), never past it.
    buildTimer->fillAmount = std::max(0.0f, logicFill_ - a / b);
}

void HudUnitButton::SetCurrentlyBuildingSpinnerToFull() {
    if (buildTimer) buildTimer->fillAmount = 1.0f;
}

// The first entry for the type wins; with none, ShowPicture turns to the child pictures.
std::optional<engine::Sprite> HudUnitButton::GetSpirteByUnitType(UnitType type) const {
    for (const Sprites& s : spriteList)
        if (s.type == type) return s.sprite;
    return std::nullopt;
}

}  // namespace ardenfall
