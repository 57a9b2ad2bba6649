/*
 * Drives the armory screen, where units are picked, upgrades bought and a team put together before
 * play. Build binds the canvas widgets once; start then lays the screen out either for match play,
 * with pages of unit cards, or for the classic campaign, with one fixed set of upgrade buttons.
 * Clicks change the selected upgrade and the current page, which buying, gauges and button states
 * all read. Widgets take the input, while world objects such as card figures, upgrade boxes and
 * the unit display are moved onto them by FollowCanvas at the end of each update. Leaving goes
 * through Leave, which lets only one departure start.
 */
#include "frontend/armory/armory_menu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/control/level_loader.h"
#include "battle/control/user_interface.h"
#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "frontend/armory/armory_unit_display.h"
#include "frontend/armory/endless_barricade.h"
#include "frontend/armory/upgrade_box.h"
#include "frontend/loading_screen.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_images.h"
#include "online/armory/match_unit_panel.h"
#include "online/armory/unlock_panel.h"
#include "online/profile/match_data.h"
#include "platform/loc/localizer.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "progress/shop_entry.h"
#include "progress/shop_presenter.h"
#include "progress/tuning.h"
#include "services/gconfig_data.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using engine::ui::Widget;

// The flag is static and so outlives any one screen; this gives the reset registry an action that
// puts it back to false.
const engine::ResetRegistrar resetEntry("ArmoryMenu", [] { ArmoryMenu::justCameFromMap = false; });

// Fetches the logger at each call instead of keeping a reference from static initialisation.
spdlog::logger& Log() { return *engine::logger("frontend"); }

// The term is also passed as the fallback, so a term with no translation shows as its own text
// instead of an empty label.
std::string Translated(const std::string& term) {
    return platform::Localizer::global().translate(term, term);
}

// The CampaignData hook wins over the sound manager when it is set. With neither present the call
// is silent, so callers need no check of their own.
void PlayUiSound(const std::string& name) {
    if (CampaignData::playInterfaceSound) CampaignData::playInterfaceSound(name);
    else if (SoundManager::instance()) SoundManager::PlaySoundUserInterface(name);
}

void PlayButtonSound() { PlayUiSound("BUTTON_Spring_Press_mono"); }

// The world size of a widget's rectangle, with the object moved to its centre (keeping its depth).
engine::Vec2 PlaceAtWidget(const engine::Camera& camera, engine::Object& o, const Widget& w) {
    // Only the centre and the upper right corner are converted to world space; twice the distance
    // between them is the full size. A corner 1.5 units right of the centre gives a width of 3.
    const engine::Rect r = w.screenRect();
    const engine::Vec2 c = camera.screenBottomLeftToWorld(r.center());
    const engine::Vec2 corner = camera.screenBottomLeftToWorld({r.xMax(), r.yMax()});
    o.transform().setPosition({c.x, c.y, o.transform().position().z});
    return {2 * std::abs(corner.x - c.x), 2 * std::abs(corner.y - c.y)};
}

// World units of the unit display's spot per unit of the figure's scale: at 720 lines the
// spot's 2.5 units show the figure at 2.6 times its template size, a little under the spot.
constexpr float kUnitDisplayHeight = 0.95f;

// Goes by position in upgradeButtons, both ends included, so the order of the configured entries
// decides which buttons belong to the statue.
bool IsStatueButton(std::size_t index) {
    return index >= ArmoryMenu::kFirstStatueButton && index <= ArmoryMenu::kLastStatueButton;
}

// Every image named "UpgradeFill" below a widget (the gauge's fill).
void ForEachFill(Widget& w, const std::function<void(Image&)>& f) {
    // Goes through the whole tree depth first, so fills nested at any level are found.
    for (const auto& child : w.children()) {
        if (child->name == "UpgradeFill")
            if (auto* image = dynamic_cast<Image*>(child.get())) f(*image);
        // The descent goes on below a matching child too, and below one that has the name but is
        // not an image.
        ForEachFill(*child, f);
    }
}

// The achievements for upgrades all at their maximum, in the order they are checked.
const std::vector<std::pair<AchievementsData::AchievementType, std::vector<const char*>>>& FullUpgradeAchievements() {
    using A = AchievementsData::AchievementType;
    // Built on the first call and kept, since the table is walked again at each press of the
    // upgrade button.
    static const std::vector<std::pair<A, std::vector<const char*>>> table = {
        {A::FULL_MINER, {"miner_bag", "miner_pickaxe"}},
        {A::FULL_RODURIVU, {"rodurivu_arrow"}},
        {A::FULL_ZAZEVOVARO, {"zazevovaro_speed", "zazevovaro_sword"}},
        {A::FULL_RARUZEZE, {"raruzeze_shield", "raruzeze_spear", "raruzeze_helmet"}},
        {A::FULL_GIANT, {"giant_health"}},
        {A::FULL_DORURURU, {"dorururu_stun", "dorururu_summon"}},
        {A::FULL_STATUE, {"castle_archer", "statue_health", "statue_income"}},
    };
    return table;
}

}  // namespace

// --- rules

float ArmoryMenu::GetPositionx(int slot) {
    // The gaps between cards are uneven, so positions come from a table instead of a fixed step. A
    // slot outside the page gives 0.
    static constexpr float kX[kCardsPerPage] = {-300, -215, -130, -20, 70, 210};
    return slot >= 0 && slot < kCardsPerPage ? kX[slot] : 0.0f;
}

// The index runs over all pages and wraps to a slot: card 7 lands in slot 1, at x -215 and y 12. A
// first card that is not the miner moves 20 further left, from -300 to -320, and slot 5 sits lower
// than the rest.
engine::Vec2 ArmoryMenu::CardPosition(int i, UnitType kind) {
    const int slot = i % kCardsPerPage;
    float x = GetPositionx(slot);
    if (slot == 0 && kind != UnitType::MINER) x -= 20;
    return {x, slot == 5 ? -4.0f : 12.0f};
}

// Rounds up: with six cards to a page, 6 cards give (6 - 1) / 6 + 1 = 1 page and 7 give 2. No
// cards also give 1, because -1 / 6 truncates to 0, so the page text never reads 1/0.
std::int32_t ArmoryMenu::PagesFor(int cards) { return (cards - 1) / kCardsPerPage + 1; }

std::string ArmoryMenu::PageText(std::int32_t page, std::int32_t pages) {
    return "当前第" + std::to_string(page) + "/" + std::to_string(pages) + "页";
}

// The share of the gauge to fill. The sword at level 3 of 5 gives (3 - 1) / (5 - 1) = 0.5, where
// another upgrade would give 0.6. At level 0, or with a maximum of 1, the sword takes the plain
// division, which avoids a negative fill and a division by zero.
float ArmoryMenu::UpgradeFill(const std::string& upgrade, std::int32_t level, std::int32_t max) {
    if (max <= 0) return 0;
    // The sword's first level does not count on the gauge.
    if (upgrade == "zazevovaro_sword" && level > 0 && max > 1)
        return static_cast<float>(level - 1) / static_cast<float>(max - 1);
    return static_cast<float>(level) / static_cast<float>(max);
}

// A shape class above 0 ignores the scene's own size and widens the view as the screen gets
// squarer: aspect 1.4 gives 5, aspect 1.2 gives 0.2 * 7.5 + 5 = 6.5.
float ArmoryMenu::CameraSize(std::int32_t shapeClass, float aspect, float sceneSize) {
    return shapeClass > 0 ? (1.4f - aspect) * 7.5f + 5.0f : sceneSize;
}

// The modes are tested in order and the first match wins; the shop detour is reached only when
// none of them applies. An empty level tells Leave not to set a level to load. Having just come
// from the map skips the detour, so the player returns there directly.
ArmoryMenu::Route ArmoryMenu::RouteOut() {
    if (CampaignData::IsInEndlessGhoulsMode()) return {"endless ghouls/EndlessGhouls", "Game", true};
    if (CampaignData::IsInTournamentMode() || CampaignData::IsInSagaMode()) return {"", "Game", true};
    if (CampaignData::IsInTowerMode())
        return {"center tower/" + std::to_string(CampaignData::campaignMapLevelSelected), "Game", true};
    const RemoteConfig* config = RemoteConfig::Instance();
    if (!justCameFromMap && config && config->isForcingUsersThroughShopInCampaign) return {"", "Shop", false};
    return {"", "Map", false};
}

// --- life

const engine::ui::WidgetBindings<ArmoryMenu>& ArmoryMenu::Widgets() {
    // Binding a path that the canvas lacks only gets logged, so the methods that use these members
    // test them for null first.
    static const engine::ui::WidgetBindings<ArmoryMenu> bindings{{
        {"Header/Title", &ArmoryMenu::title},
        {"Header/Description", &ArmoryMenu::description},
        {"Header/UpgradePoints", &ArmoryMenu::upgradePoints},
        {"MatchPanel", &ArmoryMenu::matchPanel},
        {"Pages/UnitText", &ArmoryMenu::unitText},
        {"Pages/LeftButton", &ArmoryMenu::leftButton},
        {"Pages/RightButton", &ArmoryMenu::rightButton},
        {"YouHavePointsLeftToSpend", &ArmoryMenu::youHavePointsLeftToSpend},
        {"Footer/BackButton", &ArmoryMenu::backButton},
        {"StandardModeBackground", &ArmoryMenu::standardModeBackground, false},
        {"TournamentModeBackground", &ArmoryMenu::tournamentModeBackground, false},
        {"EndlessModeBackground", &ArmoryMenu::endlessModeBackground, false},
        {"UnitUnlockPanel", &ArmoryMenu::UnlockPanel, false},
        {"TipPanel", &ArmoryMenu::tipPanel, false},
        {"TipPanel/Text", &ArmoryMenu::tipText, false},
        {"UnitTeamSlots", &ArmoryMenu::matchUnitImages, false},
        {"Header/FlyText", &ArmoryMenu::flyText_},
        {"TipImage", &ArmoryMenu::tipimage, false},
    }};
    return bindings;
}

// start and onEnable call Build as well, so the screen does not depend on awake having found the
// canvas.
void ArmoryMenu::awake() { Build(); }

void ArmoryMenu::Build() {
    // Building twice would add every click action a second time, so one press would then buy two
    // levels.
    if (built_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) {
        Log().error("the armory screen has no canvas");
        return;
    }
    // Set only after the canvas is found: a call that came too early leaves the flag clear and the
    // next one tries again.
    built_ = true;
    root_ = &canvas->canvas();
    for (const auto* lacking : Widgets().bind(*root_, *this))
        Log().error("the armory screen has no {} \"{}\"", lacking->kind, lacking->path);

    // Adds a member function to a button's click list. A missing button is logged and skipped, and
    // the rest of the screen still works.
    auto on = [this](const char* path, void (ArmoryMenu::*action)()) {
        if (auto* button = root_->findAs<Button>(path)) button->onClick.push_back([this, action] { (this->*action)(); });
        else Log().error("the armory screen has no button \"{}\"", path);
    };
    on("Footer/ReadyButton", &ArmoryMenu::ReadyButton);
    on("Footer/MapButton", &ArmoryMenu::MapButton);
    on("Footer/ShopButton", &ArmoryMenu::ShopButton);
    on("Footer/SkinButton", &ArmoryMenu::SkinButton);
    on("Footer/BackButton", &ArmoryMenu::BackButton);
    on("Pages/LeftButton", &ArmoryMenu::LeftButton);
    on("Pages/RightButton", &ArmoryMenu::RightButton);
    // Two actions hang on this button, and the purchase is added first so that the offer check
    // after it sees the points that are left.
    on("UpgradeButton", &ArmoryMenu::Upgrade);
    // A press that finds no points is when the video offer is worth showing.
    on("UpgradeButton", &ArmoryMenu::ShowUpgradego);
    on("VideoOffer", &ArmoryMenu::ClaimVideo);
    // Closing the reminder does two things: it refreshes the video offer here, and the action
    // added below hides the panel.
    on("YouHavePointsLeftToSpend/CloseButton", &ArmoryMenu::ShowUpgradego);
    if (auto* close = root_->findAs<Button>("YouHavePointsLeftToSpend/CloseButton"))
        close->onClick.push_back([this] {
            if (youHavePointsLeftToSpend) youHavePointsLeftToSpend->active = false;
        });

    skuprice.sku = SkuPrice::kFreePointSku;
    skuprice.offer = root_->find("VideoOffer");
    unitDisplaySpot_ = root_->find("UnitDisplaySpot");

    // An entry whose button is missing is still added to upgradeButtons. Dropping it would shift
    // the later positions, and IsStatueButton would then sort the wrong buttons into the statue
    // group.
    for (const UpgradeButtonEntry& entry : upgradeButtonEntries) {
        UpgradeButton b;
        b.button = root_->findAs<Button>(entry.button);
        if (!b.button) Log().error("the armory screen has no upgrade button \"{}\"", entry.button);
        b.upgrade = entry.upgrade;
        b.minLevel = entry.minLevel;
        // A unit name that does not parse becomes NONE instead of stopping the build.
        b.unit = ParseUnitType(entry.unit).value_or(UnitType::NONE);
        if (b.button)
            if (auto* label = b.button->findAs<Text>("Label")) label->text = Translated(CampaignData::GetUpgradeTitle(b.upgrade));
        BindUpgradeButton(b);
        upgradeButtons.push_back(b);
    }
}

// The click action captures the upgrade id by value, because the entry passed in is a local that
// gets copied into lists afterwards; a reference to it would dangle.
void ArmoryMenu::BindUpgradeButton(UpgradeButton& entry) {
    if (!entry.button) return;
    entry.select = entry.button->find("Select");
    entry.highlight = entry.button->find("Highlight");
    entry.button->onClick.push_back([this, id = entry.upgrade] { SelectUpgrade(id); });
}

void ArmoryMenu::onEnable() {
    Build();
    // The reminder from an earlier showing must not still be open when the screen is enabled
    // again.
    if (youHavePointsLeftToSpend) youHavePointsLeftToSpend->active = false;
    // Five offers per visit.
    BtnQvnum = 0;
    SetScale();
}

// Fits the first camera found to the screen's shape. Without a canvas or a camera it leaves
// everything as it is.
void ArmoryMenu::SetScale() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    const auto cameras = world().findObjectsOfType<engine::Camera>();
    if (cameras.empty()) return;
    engine::Camera& camera = *cameras.front();
    // A negative value means the scene's size has not been recorded yet. It is taken once, before
    // the first change, so enabling the screen again works from the original size and not from an
    // already adjusted one.
    if (sceneCameraSize_ < 0) sceneCameraSize_ = camera.orthographicSize;
    const auto screen = canvas->canvas().screenSize();
    const auto shape = QvCallback::ActivityNeedScale(screen.x, screen.y);
    camera.orthographicSize = CameraSize(shape.shapeClass, shape.aspect, sceneCameraSize_);
}

// The order matters here: Build has to have bound the widgets, the page lists must exist before
// the cards are made, and the cards before the upgrade boxes. Without a canvas there is no root,
// and nothing more is done.
void ArmoryMenu::start() {
    Build();
    if (!root_) return;
    if (UnlockPanel) UnlockPanel->active = false;
    MatchData& profile = MatchData::Instance();
    // Fixed for the visit at this point; paging, the buttons in use and the level rules all branch
    // on it.
    isMatch = !profile.GetCurUnitTeam().useClassic;
    Publisher().JugeNetState(1);

    // Shown only in saga mode, the one mode in which BackButton leads anywhere.
    if (backButton) backButton->active = CampaignData::IsInSagaMode();
    const bool tournament = CampaignData::IsInTournamentMode();
    const bool endless = CampaignData::IsInEndlessGhoulsMode();
    // One of the three backgrounds is meant to show: the standard one stands for neither
    // tournament nor endless. The scene backdrops below follow the same two flags.
    if (standardModeBackground) standardModeBackground->active = !tournament && !endless;
    if (tournamentModeBackground) tournamentModeBackground->active = tournament;
    if (endlessModeBackground) endlessModeBackground->active = endless;
    if (standardBackdrop) standardBackdrop->setActive(!tournament && !endless);
    if (tournamentBackdrop) tournamentBackdrop->setActive(tournament);
    if (endlessBackdrop) endlessBackdrop->setActive(endless);
    if (unlockPanel) unlockPanel->gameObject().setActive(false);
    if (previewCard) {
        // Remembered before the card is ever moved; a finished drag and an opened unlock panel
        // both put it back here.
        previewHome_ = previewCard->transform().position();
        previewCard->gameObject().setActive(false);
    }
    if (tipPanel) tipPanel->active = false;
    // The flag keeps a second start from multiplying the sizes again: at scale 0.5 a zone of 2
    // becomes 1, and a repeat would make it 0.5.
    if (teamSlots && !slotsScaled_) {
        // The row's zones are given at scale 1; the screen shows the row smaller.
        slotsScaled_ = true;
        const engine::Vec3 k = teamSlots->transform().lossyScale();
        teamSlots->rectSize = {teamSlots->rectSize.x * k.x, teamSlots->rectSize.y * k.y, 0};
        teamSlots->dropSize = {teamSlots->dropSize.x * k.x, teamSlots->dropSize.y * k.y, 0};
    }
    if (teamEditor && !teamEditor->mainCamera) teamEditor->mainCamera = SceneCamera();
    // Hidden by default; the match branch below shows the row again if the player has already been
    // introduced to it.
    ShowTeamSlots(false);
    if (description) description->text.clear();
    if (title) title->text.clear();

    if (isMatch) {
        profile.LoadRoleUnlockByLevel();
        // The castle archer shares the ARCHER kind with the roster card and is told apart by
        // isCastle. It is held outside cards_, so paging does not touch it.
        castleArcherByTeam.kind = UnitType::ARCHER;
        castleArcherByTeam.isCastle = true;
        castleArcherByTeam.root = root_->find("CastleArcherCard");
        if (auto* button = root_->findAs<Button>("CastleArcherCard"))
            button->onClick.push_back([this] { SelectUnit(UnitType::ARCHER, &castleArcherByTeam); });
        // The figure is made once; a second start keeps the one that exists.
        if (!castleArcherByTeam.figure) MakeRosterFigure(castleArcherByTeam);
        // These are the kinds whose upgrades use the shared buttons of page one. An upgrade may
        // show there only if its unit has a record and is unlocked.
        for (const UnitType kind : {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::RARUZEZE,
                                    UnitType::DORURURU, UnitType::GIANT}) {
            const UnitLockData* record = UnitLockData::GetUnitConfData(kind);
            const auto ids = UnitLockData::upgradesByUnit.find(kind);
            if (ids == UnitLockData::upgradesByUnit.end()) continue;
            for (const std::string& id : ids->second) upgradeButtonsCanShow[id] = record && record->isUnlock > 0;
        }
        // Index 0 is page one. It must exist before CreateCards runs, which adds a further list
        // each time a card begins a page equal to the current count.
        upgradeButtonsByMatch.assign(1, {});
        for (std::size_t i = 0; i < upgradeButtons.size(); ++i) {
            // The copies share the same button widgets with upgradeButtons. Statue buttons go into
            // a list of their own because they stay in use on all pages.
            if (IsStatueButton(i)) statueUpgradeButtons.push_back(upgradeButtons[i]);
            else upgradeButtonsByMatch[0].push_back(upgradeButtons[i]);
            if (upgradeButtons[i].button) upgradeButtons[i].button->active = true;
        }
        UpdateUpgradeProgress("");
        CreateCards();
        // On later visits the row shows at once; until showChooseRole has been set it stays
        // hidden, unless one of the calls below brings it up.
        ShowTeamSlots(profile.showChooseRole);
        // Every shared button was switched on above, so this hides those that belong to locked
        // units.
        ShowFirstPageUpgradebuttons();
        // A pending unlock takes precedence; that path checks for a free team slot itself.
        if (profile.shouldShowInArmory != UnitType::NONE)
            ShowUnlockAnimation(profile.shouldShowInArmory, profile.maxLevel < 2);
        else if (IsCanShowRoleSlot())
            ShowChooseRoleSlotAnimtion();
    } else {
        // Classic play has no cards or pages: unlocked units and the campaign level decide which
        // buttons show.
        ShowUnitsAndUpgradesForLevel();
        UpdateUpgradeProgress("");
        if (matchPanel) matchPanel->active = false;
        if (castleArcherByTeam.root) castleArcherByTeam.root->active = false;
    }
    // Boxes are kept one per upgrade id, so if a card repeats an id from this list the box stays
    // with the button made here.
    for (const UpgradeButton& b : upgradeButtons) MakeUpgradeBox(b);
    for (const MatchUnit& card : cards_)
        for (const UpgradeButton& b : card.upgradeButtons) MakeUpgradeBox(b);
    // The passes above ran before any box existed; this one brings the boxes of the current page
    // in line with the levels.
    UpdateUpgradeProgress("");
    // The display starts with the first roster card, or with the miner when there are no cards, as
    // in classic play.
    ShowSelectedFigure(cards_.empty() ? UnitType::MINER : cards_.front().kind);
    // Puts the figures on their widgets straight away, without waiting for the first update.
    FollowCanvas();
    UpdateButtonInteractablility();
    skuprice.Start();
    Publisher().ForceCloseHisQv(true);
    if (upgradePoints) upgradePoints->text = std::to_string(CampaignData::upgradePoints());
    StartRodurivuLessonOnce();
}

// Does nothing unless the campaign says the lesson is due. Leave reports success through leaving_,
// which stays false when the lesson's level cannot be set.
void ArmoryMenu::StartRodurivuLessonOnce() {
    if (!CampaignData::ShouldStartRodurivuLesson()) return;
    Leave(RodurivuLessonRoute());
    // Marked only once the lesson is on its way: a lesson that cannot load is tried next visit.
    if (leaving_) CampaignData::MarkRodurivuLessonStarted();
}

// Makes one card per unit that may be shown, in the order GetCurLockUnits gives. Cards of page one
// use the shared upgrade buttons, while cards of later pages get buttons of their own.
void ArmoryMenu::CreateCards() {
    if (!matchPanel || matchUnitObject.empty()) {
        Log().error("the armory screen has no card panel or card to show the units on");
        return;
    }
    // Counts only the cards made. A skipped unit leaves no gap, so index i means the same card in
    // cards_ and in matchUnits, which ShowCard relies on.
    int i = 0;
    for (const UnitType kind : UnitLockData::GetCurLockUnits()) {
        const UnitLockData* record = UnitLockData::GetUnitConfData(kind);
        if (!record || !record->CanShow()) continue;
        matchUnitObject.instantiate(*matchPanel);
        // The new instance is taken as the panel's last child, so nothing may be added to the
        // panel between these two lines.
        Widget* frame = matchPanel->children().back().get();
        frame->name = "Card_" + std::string(to_string(kind));
        frame->rect.anchoredPosition = CardPosition(i, kind);
        frame->rect.localScale = {1, 1};
        cards_.push_back(MatchUnit{});
        // The click action and MatchUnits keep this element's address, so cards_ must be a
        // container whose elements stay in place while it grows.
        MatchUnit& card = cards_.back();
        card.kind = kind;
        card.root = frame;
        card.canUnlock = record->CanUnlock();
        if (auto* name = frame->findAs<Text>("Name")) name->text = UnitLockData::GetRoleName(kind, false);
        if (auto* lock = frame->find("Lock")) lock->active = record->isUnlock == 0;
        if (auto* button = dynamic_cast<Button*>(frame))
            button->onClick.push_back([this, &card] { SelectUnit(card.kind, &card); });
        // Only units that can be unlocked may join a team. They are listed even when dragging is
        // still off, so that ShowChooseRoleSlotAnimtion can switch it on later.
        if (card.canUnlock) {
            card.draggable = MatchData::Instance().showChooseRole;
            MatchUnits.push_back(&card);
        }
        matchUnits.push_back(frame);
        MakeRosterFigure(card);
        Widget* upgrades = frame->find("Upgrades");
        if (i < kCardsPerPage) {
            card.canUseUpgrade = false;
            if (upgrades) upgrades->active = false;
        } else {
            // Cards past the first page start hidden, because the screen opens on page one.
            frame->active = false;
            card.canUseUpgrade = true;
            const auto ids = UnitLockData::upgradesByUnit.find(kind);
            if (upgrades && ids != UnitLockData::upgradesByUnit.end() && !cardUpgradeButtonObject.empty()) {
                for (const std::string& id : ids->second) {
                    cardUpgradeButtonObject.instantiate(*upgrades);
                    UpgradeButton b;
                    b.button = dynamic_cast<Button*>(upgrades->children().back().get());
                    // A template that is not a button is skipped, so the lists below hold only
                    // entries with a widget.
                    if (!b.button) continue;
                    b.button->name = id;
                    if (auto* label = b.button->findAs<Text>("Label")) label->text = Translated(CampaignData::GetUpgradeTitle(id));
                    b.upgrade = id;
                    b.unit = kind;
                    BindUpgradeButton(b);
                    card.upgradeButtons.push_back(b);
                }
            }
            // Pages count from 0 here: card 6 gives page 1, which equals the list's size of 1 and
            // adds an entry; card 7 gives 1 again, finds the size at 2 and shares it.
            const std::size_t page = static_cast<std::size_t>(i / kCardsPerPage);
            if (page == upgradeButtonsByMatch.size()) upgradeButtonsByMatch.emplace_back();
            for (const UpgradeButton& b : card.upgradeButtons) upgradeButtonsByMatch[page].push_back(b);
            // A locked unit keeps its entries in the page list, but their container is hidden.
            if (record->isUnlock == 0 && upgrades) upgrades->active = false;
        }
        ++i;
    }
    unitAllPages = PagesFor(i);
    // With a single page there is nothing to turn to, so the page text and the right button go
    // too.
    if (i <= kCardsPerPage) {
        if (unitText) unitText->active = false;
        if (rightButton) rightButton->active = false;
    }
    if (leftButton) leftButton->active = false;
    if (unitText) unitText->text = PageText(unitNowPage, unitAllPages);
}

// The drag comes first, then the panel and the preview card react to its result, and FollowCanvas
// runs last so the world objects match the widgets as this frame left them.
void ArmoryMenu::update() {
    if (upgradePoints) upgradePoints->text = std::to_string(CampaignData::upgradePoints());
    if (flyText_ && flyText_->active) {
        // Unscaled time lets the text fade out of use even when game time is slowed or stopped.
        flyTextLeft_ -= world().time().unscaledDeltaTime();
        // The text rises as it goes.
        flyText_->rect.anchoredPosition.y = (kFlyTextSeconds - flyTextLeft_) * 30.0f;
        // The text stays in the canvas and is only hidden; the next press without points shows it
        // again with a full time.
        if (flyTextLeft_ <= 0) flyText_->active = false;
    }
    if (engine::Input* input = engine::Input::current()) {
        // The back key takes the same way out as the map button.
        if (input->backKeyDown()) MapButton();
        DevelopmentKeys();
    }
    if (isMatch && unitText) unitText->text = PageText(unitNowPage, unitAllPages);
    if (upgradePoints) upgradePoints->text = std::to_string(CampaignData::upgradePoints());
    DragRosterCard();
    const bool panelOpen = unlockPanel && unlockPanel->gameObject().activeSelf();
    // The panel is closed from elsewhere, so its closing is noticed here: still covered widgets
    // with no open panel means they are due back.
    if (!panelOpen && !coveredByPanel_.empty()) UncoverForPanel();
    // The preview card shows the kind the unlock panel is open for, or the card being dragged.
    if (previewCard) {
        const bool shown = panelOpen || dragging_ != UnitType::NONE;
        if (previewCard->gameObject().activeSelf() != shown) previewCard->gameObject().setActive(shown);
    }
    FollowCanvas();
}

// Makes the world figure that stands in for a card widget. Without a template or a widget the card
// simply has no figure, which FollowCanvas allows for.
void ArmoryMenu::MakeRosterFigure(MatchUnit& card) {
    if (!rosterCardObject || !card.root) return;
    engine::Object& made =
        engine::Object::instantiate(*rosterCardObject, rosterCards ? &rosterCards->transform() : nullptr);
    made.setName(card.root->name);
    auto* figure = made.getComponent<::ardenfall::MatchUnit>();
    // A template of the wrong kind is logged and its instance hidden, and card.figure is left
    // unset.
    if (!figure) {
        Log().error("the armory's roster card template has no unit card");
        made.setActive(false);
        return;
    }
    // The widget takes the taps and the drags; the figure only shows the kind.
    figure->canDrag = false;
    figure->canUseUpgrade = false;
    figure->isMax = false;
    figure->isCastle = card.isCastle;
    // The castle archer is the statue's: it never shows the archer's lock.
    figure->Init(card.kind, true, false, !card.isCastle);
    // Starts hidden; FollowCanvas shows it once the widget is active and its place is known.
    made.setActive(false);
    card.figure = figure;
}

// Skips an upgrade that already has a box, so the first button passed in for an id keeps it.
void ArmoryMenu::MakeUpgradeBox(const UpgradeButton& b) {
    if (!upgradeBoxObject || !b.button || boxes_.count(b.upgrade)) return;
    engine::Object& made =
        engine::Object::instantiate(*upgradeBoxObject, upgradeBoxes ? &upgradeBoxes->transform() : nullptr);
    made.setName(b.upgrade);
    auto* box = made.getComponent<UpgradeBox>();
    if (!box) {
        Log().error("the armory's upgrade box template has no upgrade box");
        made.setActive(false);
        return;
    }
    // Upgrades complete before the visit show so without the animation.
    if (CampaignData::GetUpgradeLevel(b.upgrade) >= CampaignData::GetUpgradeMaxLevel(b.upgrade)) box->SetUpgraded(true);
    made.setActive(false);
    // The map finds a box by upgrade for the completed look, and the list pairs it with its widget
    // for placing.
    boxes_[b.upgrade] = box;
    boxWidgets_.emplace_back(b.button, box);
}

// Null when no box was made for the upgrade, which callers have to expect.
UpgradeBox* ArmoryMenu::UpgradeBoxOf(const std::string& upgrade) const {
    const auto it = boxes_.find(upgrade);
    return it == boxes_.end() ? nullptr : it->second;
}

void ArmoryMenu::ShowSelectedFigure(UnitType kind) {
    if (!unitDisplay || kind == UnitType::NONE) return;
    // Repeated clicks on the same unit do no work. The prefab is tested as well, so a kind that
    // was set but has no prefab is tried again.
    if (unitDisplay->unitType == kind && unitDisplay->unitprefab) return;
    unitDisplay->unitType = kind;
    // Cleared along with the change of kind, so that the old unit's prefab is not taken for the
    // new one by the check above.
    unitDisplay->unitprefab = nullptr;
    unitDisplay->SynSkin();
}

// Moves each world object onto its widget and copies the widget's visibility. It runs in every
// update because paging, the unlock panel and changes of the screen's size all alter where widgets
// stand.
void ArmoryMenu::FollowCanvas() {
    const engine::Camera* camera = SceneCamera();
    if (!camera || !root_) return;
    // Changes the active state only when it differs, and returns it so that callers skip placing
    // what is hidden.
    const auto follow = [](engine::Object& o, bool shown) {
        if (o.activeSelf() != shown) o.setActive(shown);
        return shown;
    };
    const auto cards = [this](auto&& f) {
        for (MatchUnit& card : cards_) f(card);
        f(castleArcherByTeam);
    };
    // A widget shown since the canvas's last layout (the next page's cards) has no place yet.
    bool unplaced = false;
    // A height of 0 on an active widget marks one not laid out yet. Placing by it would shrink the
    // figure to nothing for a frame.
    const auto check = [&unplaced](const Widget* w) {
        if (w && !unplaced && w->activeInHierarchy() && w->screenRect().h <= 0) unplaced = true;
    };
    cards([&](MatchUnit& card) { check(card.root); });
    for (auto& [widget, box] : boxWidgets_) check(widget);
    // One layout pass covers every widget, so it runs at most once per call and only when
    // something lacks a place.
    if (unplaced)
        if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) canvas->canvas().layoutAll();
    cards([&](MatchUnit& card) {
        if (!card.figure || !card.root || !follow(card.figure->gameObject(), card.root->activeInHierarchy())) return;
        const engine::Vec2 size = PlaceAtWidget(*camera, card.figure->gameObject(), *card.root);
        // Scales evenly by height, so the figure keeps its proportions: a widget 3 units high over
        // a card 2 units high gives 1.5. The floor of 0.01 prevents a division by zero.
        const float k = size.y / std::max(card.figure->rectSize.y, 0.01f);
        card.figure->transform().setLocalScale({k, k, 1});
    });
    for (auto& [widget, box] : boxWidgets_) {
        if (!follow(box->gameObject(), widget->activeInHierarchy())) continue;
        const engine::Vec2 size = PlaceAtWidget(*camera, box->gameObject(), *widget);
        // Unlike the figures, a box is stretched to the widget's width and height separately,
        // which treats its template as one unit square.
        box->transform().setLocalScale({size.x, size.y, 1});
    }
    if (unitDisplay && unitDisplaySpot_ && follow(unitDisplay->gameObject(), unitDisplaySpot_->activeInHierarchy())) {
        engine::Object& o = unitDisplay->gameObject();
        const engine::Vec2 size = PlaceAtWidget(*camera, o, *unitDisplaySpot_);
        // The figure stands on the spot's lower edge.
        const engine::Vec3 at = o.transform().position();
        o.transform().setPosition({at.x, at.y - size.y / 2, at.z});
        const float k = size.y / kUnitDisplayHeight;
        o.transform().setLocalScale({k, k, 1});
    }
}

engine::Camera* ArmoryMenu::SceneCamera() {
    // A game without a window has no render system to name the main camera.
    if (engine::Camera* camera = engine::Camera::main()) return camera;
    const auto cameras = engine::Object::findObjectsOfType<engine::Camera>();
    return cameras.empty() ? nullptr : cameras.front();
}

// Without an input or a camera the result is the origin. Depth is fixed at 0, the plane the
// dragged card moves in.
engine::Vec3 ArmoryMenu::PointerWorld() const {
    const engine::Input* input = engine::Input::current();
    const engine::Camera* camera = SceneCamera();
    if (!input || !camera) return {};
    const engine::Vec2 w = camera->screenBottomLeftToWorld(input->mousePosition());
    return {w.x, w.y, 0};
}

// Carries a roster card to the team slots, with dragging_ as the state: NONE waits for a press on
// a card, another kind means a drag is under way. The preview card is what moves; the roster card
// stays in its place. All three of preview card, slots and editor are needed.
void ArmoryMenu::DragRosterCard() {
    engine::Input* input = engine::Input::current();
    if (!input || !previewCard || !teamSlots || !teamEditor) return;
    ::ardenfall::MatchUnit& card = *previewCard;
    // The card may be dragged only inside these calls, so the team chooser never takes it up
    // as one of its own.
    const auto dragged = [&card](auto&& step) {
        card.canDrag = true;
        step();
        card.canDrag = false;
    };
    // Taken once, so the start, the movement and the end of a drag in this frame all use one
    // position.
    const engine::Vec3 pointer = PointerWorld();
    if (dragging_ == UnitType::NONE) {
        // A new drag needs a fresh press and a visible slot row; holding the button while sliding
        // onto a card does not start one.
        if (!input->getMouseButtonDown(0) || !teamSlots->gameObject().activeInHierarchy()) return;
        // The preview card is busy showing the locked unit while the panel is open.
        if (unlockPanel && unlockPanel->gameObject().activeSelf()) return;
        const engine::Vec2 screen = input->mousePosition();
        // The first draggable, visible card under the pointer is taken, and cards on hidden pages
        // fail the activity test.
        for (MatchUnit& roster : cards_) {
            if (!roster.draggable || !roster.root || !roster.root->activeInHierarchy() ||
                !roster.root->hitTest(screen))
                continue;
            dragging_ = roster.kind;
            card.gameObject().setActive(true);
            // These links are set again for each drag, because SelectUnit clears them when it
            // borrows the same card for the unlock panel.
            card.matchUnitImages = teamSlots;
            card.matchUnitPanel = teamEditor;
            card.AddOrDrop = true;
            card.isMax = false;
            card.Init(roster.kind, true, false, false);
            card.transform().setPosition(pointer);
            dragged([&] { card.BeginDrag(pointer); });
            // If the card did not accept the drag, the state goes back to NONE, and update hides
            // the preview again in the same frame.
            if (!::ardenfall::MatchUnit::isDraging) dragging_ = UnitType::NONE;
            return;
        }
    } else if (input->getMouseButton(0)) {
        dragged([&] { card.Drag(pointer); });
    } else {
        // The button is up: the state is cleared, the card drops where the pointer is and then
        // returns home. The shared isDraging flag is cleared last, after the drop has been
        // handled.
        dragging_ = UnitType::NONE;
        dragged([&] { card.EndDrag(pointer); });
        card.transform().setPosition(previewHome_);
        ::ardenfall::MatchUnit::isDraging = false;
    }
}

// Puts a kind in a given slot without a pointer, preparing the preview card much as a drag does
// and then handing the choice to the editor.
void ArmoryMenu::DropCardInSlot(UnitType kind, std::int32_t slot) {
    if (!previewCard || !teamEditor) return;
    previewCard->matchUnitImages = teamSlots;
    previewCard->matchUnitPanel = teamEditor;
    previewCard->AddOrDrop = true;
    previewCard->type = kind;
    teamEditor->ChooseUnit(previewCard, slot);
}

void ArmoryMenu::DevelopmentKeys() {
    const engine::Input* input = engine::Input::current();
    if (!input) return;
    const bool reset = input->getKeyDown(engine::Key::R);
    const bool next = input->getKeyDown(engine::Key::N);
    // Leaves before the permission is asked for, so ordinary frames cost two key checks.
    if (!reset && !next) return;
    // A stray key in a player's build must not wipe or grant campaign progress.
    const bool allowed = developerKeysAllowed ? developerKeysAllowed() : QvCallback::IsEditor();
    if (!allowed) return;
    // With both keys down in one frame, the reset wins and the level is not advanced.
    if (reset) {
        CampaignData::ResetActiveSlot();
        UpdateUpgradeProgress("");
        ShowUnitsAndUpgradesForLevel();
    } else {
        CampaignData::NextLevel();
        ShowUnitsAndUpgradesForLevel();
        UpdateUpgradeProgress("");
    }
}

// Clearing the flag behind alive_ tells an ad callback still on its way that it must not touch
// this screen. The map flag holds for one visit only, and any open ad is closed with the screen.
void ArmoryMenu::onDestroy() {
    *alive_ = false;
    justCameFromMap = false;
    Publisher().ForceCloseHisQv(true);
}

// --- selection

void ArmoryMenu::SelectUnit(UnitType type, MatchUnit* card) {
    // Shows a unit's name, text and figure, and for a locked unit also opens the unlock panel. The
    // record may be missing, in which case the description stays empty.
    const UnitLockData* record = UnitLockData::GetUnitConfData(type);
    choiceMatchUnit = card;
    // Choosing a unit drops the chosen upgrade, so the upgrade button has nothing to buy until one
    // is picked again.
    selectedItem.clear();
    const bool isCastle = card && card->isCastle;
    ShowSelectedFigure(type);
    if (title) title->text = UnitLockData::GetRoleName(type, isCastle);
    if (description) {
        description->text.clear();
        // The description is the second entry of info. An empty translation falls back to that
        // entry itself.
        if (record && record->info.size() >= 2) {
            const std::string translated = platform::Localizer::global().translate(record->info[1], "");
            description->text = translated.empty() ? record->info[1] : translated;
        }
    }
    // Only a locked unit goes further. The castle archer is left out because its card does not
    // show the archer's lock.
    if (!record || record->isUnlock != 0 || isCastle) return;
    if (unlockPanel) {
        // The panel plays the clip of the kind the preview card shows.
        ::ardenfall::MatchUnit* shown = nullptr;
        if (previewCard) {
            // Without its links to the slots and the editor the card serves here purely as a
            // picture.
            previewCard->matchUnitImages = nullptr;
            previewCard->matchUnitPanel = nullptr;
            previewCard->gameObject().setActive(true);
            previewCard->transform().setPosition(previewHome_);
            previewCard->Init(type, true, false, true);
            shown = previewCard;
        }
        // Runs before the panel opens, while the widgets still have the visibility that should
        // come back later.
        CoverForPanel();
        unlockPanel->gameObject().setActive(true);
        unlockPanel->SetType(type, shown);
    } else if (UnlockPanel) {
        UnlockPanel->active = true;
    }
}

// Takes a choice made on a world card and finds the roster entry it stands for. A castle card is
// kept from matching the ordinary archer of the same kind.
void ArmoryMenu::SelectUnit(UnitType type, ::ardenfall::MatchUnit* card) {
    for (MatchUnit& own : cards_)
        if (own.kind == type && !(card && card->isCastle)) return SelectUnit(type, &own);
    if (card && card->isCastle && type == UnitType::ARCHER) return SelectUnit(type, &castleArcherByTeam);
    // The cast picks the other overload; a bare nullptr would fit both and not compile.
    SelectUnit(type, static_cast<MatchUnit*>(nullptr));
}

// The canvas draws over the world, so the widgets that stand where the showcase plays step
// aside while the unlock panel is open, and come back as they were.
void ArmoryMenu::CoverForPanel() {
    // A list that is not empty means the widgets are already covered. Recording them again would
    // store their hidden state as the one to bring back.
    if (!root_ || !coveredByPanel_.empty()) return;
    for (const char* name : {"Statue", "StatueUpgrades", "CastleArcherCard", "MatchPanel", "Pages", "UpgradeRow",
                             "UpgradeButton", "VideoOffer", "Header", "UnitDisplaySpot"})
        if (Widget* w = root_->find(name)) {
            // The earlier state is kept with each widget, so one that was hidden before, such as
            // the video offer, stays hidden afterwards.
            coveredByPanel_.emplace_back(w, w->active);
            w->active = false;
        }
    if (teamEditor) {
        teamEditorShown_ = teamEditor->gameObject().activeSelf();
        teamEditor->gameObject().setActive(false);
    }
}

void ArmoryMenu::UncoverForPanel() {
    for (auto& [w, active] : coveredByPanel_) w->active = active;
    // Emptying the list marks the screen as uncovered, which stops update from calling this again
    // and lets the next panel cover anew.
    coveredByPanel_.clear();
    if (teamEditor) teamEditor->gameObject().setActive(teamEditorShown_);
}

// The kind is not used: the whole row is drawn again from the current team.
void ArmoryMenu::SetChooseImage(UnitType) {
    if (teamSlots) teamSlots->SetImage();
}

void ArmoryMenu::ShowTip(const std::string& text) {
    if (tipText) tipText->text = text;
    if (!tipPanel) return;
    tipPanel->active = true;
    // Drops the hide still pending from an earlier tip, so a second tip gets its full time and is
    // not cut short.
    cancelInvoke("HideTip");
    invoke([this] {
        if (tipPanel) tipPanel->active = false;
    }, tipSeconds, "HideTip");
}

// An empty string stands for no tip showing, whatever text the hidden panel still holds.
std::string ArmoryMenu::ShownTip() const { return tipPanel && tipPanel->active && tipText ? tipText->text : ""; }

void ArmoryMenu::SelectUpgrade(const std::string& upgrade) {
    selectedItem = upgrade;
    if (description) description->text = Translated(CampaignData::GetUpgradeDescription(upgrade));
    if (title) title->text = Translated(CampaignData::GetUpgradeTitle(upgrade));
    // Must follow the change of selectedItem, which it compares each button with.
    UpdateButtonInteractablility();
    PlayUiSound("ArmorySelect");
    // Counts picks of unit upgrades in a row and offers an ad when the count before the pick is 1,
    // 4, 7 and so on: from 0 that is the second, fifth and eighth pick. Picking a statue or castle
    // upgrade, or pressing the upgrade button, starts again from 0.
    if (upgrade.find("statue") == std::string::npos && upgrade.find("castle") == std::string::npos) {
        const std::int32_t n = upgradeiconhavehitednum;
        if (n % 3 == 1) InitQv(1);
        upgradeiconhavehitednum = n + 1;
    } else {
        upgradeiconhavehitednum = 0;
    }
}

// Classic play uses all buttons. Match play uses the statue's plus those of the current page. The
// pointers lead into the lists themselves, so they must not be kept while entries are being added.
std::vector<ArmoryMenu::UpgradeButton*> ArmoryMenu::CurrentPageButtons() {
    std::vector<UpgradeButton*> buttons;
    if (!isMatch) {
        for (UpgradeButton& b : upgradeButtons) buttons.push_back(&b);
        return buttons;
    }
    for (UpgradeButton& b : statueUpgradeButtons) buttons.push_back(&b);
    // unitNowPage counts from 1 and the lists from 0. A page without a list adds nothing.
    const std::size_t page = static_cast<std::size_t>(unitNowPage - 1);
    if (page < upgradeButtonsByMatch.size())
        for (UpgradeButton& b : upgradeButtonsByMatch[page]) buttons.push_back(&b);
    return buttons;
}

// The selected upgrade's button is the one that cannot be pressed. Only buttons of the current
// page are touched, which is why turning a page first makes them all pressable.
void ArmoryMenu::UpdateButtonInteractablility() {
    for (UpgradeButton* b : CurrentPageButtons())
        if (b->button) b->button->interactable = b->upgrade != selectedItem;
}

// Brings gauges and completed looks of the current page in line with the saved levels. Pass the
// upgrade just bought, or an empty string when nothing was.
void ArmoryMenu::UpdateUpgradeProgress(const std::string& selected) {
    for (UpgradeButton* b : CurrentPageButtons()) {
        if (!b->button) continue;
        const std::int32_t level = CampaignData::GetUpgradeLevel(b->upgrade);
        const std::int32_t max = CampaignData::GetUpgradeMaxLevel(b->upgrade);
        const bool full = level >= max;
        // The box changes only when its look disagrees with the level. SetUpgraded gets true to
        // skip the animation, so turning to a page with finished upgrades does not replay it.
        if (UpgradeBox* box = UpgradeBoxOf(b->upgrade); box && full != box->IsUpgraded()) {
            // The completed look animates only for the upgrade just bought.
            if (full) box->SetUpgraded(selected != b->upgrade);
            else box->SetPlain();
        }
        const float fill = UpgradeFill(b->upgrade, level, max);
        ForEachFill(*b->button, [fill](Image& image) { image.fillAmount = fill; });
    }
}

// --- buying

void ArmoryMenu::Upgrade() {
    // With no points left the player is told so, through the flyText hook if it is set and
    // otherwise through the canvas text. The press still goes on, because the pacing below counts
    // such presses.
    if (CampaignData::upgradePoints() <= 0) {
        if (flyText) {
            flyText(kNoPointsText);
        } else if (flyText_) {
            flyText_->text = Translated(kNoPointsText);
            flyText_->active = true;
            flyTextLeft_ = kFlyTextSeconds;
        }
    }
    upgradeiconhavehitednum = 0;
    // Ad pacing, by the level before this press.
    const std::int32_t level = selectedItem.empty() ? 0 : CampaignData::GetCurUpgradeLevel(selectedItem);
    // For an upgrade above level 2, presses count only while preitemstr still names it, which
    // takes an earlier press at level 2 or below. From 0, the second, fifth and eighth such press
    // bring an offer; a press on a different upgrade clears the count.
    if (level > 2 || selectedItem.empty()) {
        if (selectedItem != preitemstr) {
            upgradebtnhavehitednum = 0;
            preitemstr.clear();
        } else if (++upgradebtnhavehitednum % 3 == 2) {
            InitQv(0);
        }
    } else {
        if (selectedItem != preitemstr) preitemstr = selectedItem;
        const std::int32_t points = CampaignData::upgradePoints();
        if (points <= 0) {
            // n is the number of earlier presses without points. Offers come at n = 1, 4 and 7,
            // then every fifth time at 11, 16, 21, since (11 - 7) % 5 = 4. Counted from 0, those
            // are presses 2, 5, 8, 12 and 17.
            const std::int32_t n = notengoughnum++;
            if (n == 1 || n == 4 || n == 7 || (n >= 8 && (n - 7) % 5 == 4)) InitQv(0);
        } else if ((level == 1 && points >= 2) || (level == 0 && points == 2)) {
            InitQv(0);
        }
    }
    if (!selectedItem.empty()) {
        // The barricade is not a campaign upgrade level and has its own way of being bought.
        if (selectedItem != "endless_barricade") CampaignData::Upgrade(selectedItem);
        else EndlessBarricade::Buy();
        // Naming the upgrade lets its box animate if this press completed it.
        UpdateUpgradeProgress(selectedItem);
    }
    UpgradeAchievements();
}

// A set counts as full only when each of its upgrades stands at its maximum. Nothing records the
// result here, so a full set is passed to Unlock again at every later press.
void ArmoryMenu::UpgradeAchievements() {
    for (const auto& [achievement, ids] : FullUpgradeAchievements()) {
        const bool full = std::all_of(ids.begin(), ids.end(), [](const char* id) {
            return CampaignData::GetUpgradeLevel(id) == CampaignData::GetUpgradeMaxLevel(id);
        });
        if (full) AchievementsData::Unlock(achievement);
    }
}

// --- ad offers

void ArmoryMenu::ClaimVideo() {
    // An ad still on the screen is closed first, so that it does not overlap the video.
    Publisher().ForceCloseHisQv(true);
    skuprice.Purchase();
}

void ArmoryMenu::ShowUpgradego() {
    // Returns when the offer already matches whether a point can be claimed, so repeated calls
    // change nothing.
    if (!skuprice.offer || skuprice.Shown() == SkuPrice::CanClaimUpgradePoint()) return;
    skuprice.SetShown(SkuPrice::CanClaimUpgradePoint());
    // The right page button has priority: while it shows, the offer is taken down again.
    if (rightButton && rightButton->active) skuprice.SetShown(false);
}

// Asks the publisher for an ad, where kind 0 offers upgrade points and other kinds offer nothing.
// It gives up when such ads are unsupported, switched off, or already requested five times since
// the screen was enabled.
void ArmoryMenu::InitQv(std::int32_t kind) {
    PublisherPort& publisher = Publisher();
    if (!publisher.IsSupportOnlyAfterCheckOfNoRewardAdv() || publisher.GetAdvCtrlType() == 0 || BtnQvnum > 4) return;
    std::int32_t place = 112;
    if (kind == 0) place = Gtools::IsInRandom(20) ? 149 : 139;
    const std::string tip = place == 139 ? "看视频,免费获得1-2点升级点"
                            : place == 149 ? "恭喜你,免费获得升级点1点,可直接领取"
                                           : "";
    publisher.ForceCloseHisQv(true);
    // A place of 2 fails the test for 139 and 149 further down, so that ad carries neither
    // callback nor reward.
    if (publisher.NoNeedAdvBg()) place = 2;
    // The "vivo" channel shows no masked ad before a player's second battle.
    if (QvCallback::Channel == "vivo" && UserData::FinishBattleNum < 2) return;
    PublisherPort::CombinQv qv;
    qv.showId = 129;
    qv.showType = 3;
    qv.place = place;
    qv.delayMs = 100;
    qv.bannerMode = 10;
    qv.tip = tip;
    if (place == 139 || place == 149) {
        // The answer can come after the screen is destroyed. The weak pointer covers the flag
        // being freed and the flag itself covers onDestroy having run; only if both pass is this
        // used.
        qv.callback = [this, alive = std::weak_ptr<bool>(alive_)](std::int32_t state, std::int32_t reward) {
            if (auto live = alive.lock(); live && *live) ClaimUppoint(state, reward);
        };
        qv.reward = Gtools::IsInRandom(70) ? 1 : 2;
    }
    qv.forceBanner = false;
    qv.bannerStyleOnly = true;
    publisher.CreateCombinQv(qv);
    // Only requests that got this far count towards the five; the early returns above leave the
    // number alone.
    ++BtnQvnum;
}

// Adds the points from an ad. A result of 0 or less means no reward: the sound has played, but
// balance and save stay as they were.
void ArmoryMenu::ClaimUppoint(std::int32_t resint, std::int32_t num) {
    PlayUiSound("ShopBuy");
    if (resint <= 0) return;
    // The sum is capped, so a reward of 2 at one point below the maximum adds just 1.
    CampaignData::upgradePoints(std::min(CampaignData::upgradePoints() + num, CampaignData::MAX_UPGRADE_POINTS));
    CampaignData::Save();
    ShopAnimations::GiveCommonSpriteAnimation("upgradeicon", num);
}

// --- pages

void ArmoryMenu::ShowCard(int index, bool shown) {
    // Indices outside the list are ignored, which lets the page loops run over a full page: with 8
    // cards, page two asks for 6 to 11 and the last four do nothing.
    if (index < 0 || index >= static_cast<int>(matchUnits.size())) return;
    const bool real = index < static_cast<int>(cards_.size()) && cards_[static_cast<std::size_t>(index)].kind != UnitType::NONE;
    matchUnits[static_cast<std::size_t>(index)]->active = shown && real;
}

void ArmoryMenu::RightButton() {
    if (unitNowPage >= unitAllPages) return;
    PlayButtonSound();
    // Done before the page number changes, because afterwards CurrentPageButtons no longer
    // includes the buttons being left.
    for (UpgradeButton* b : CurrentPageButtons())
        if (b->button) b->button->interactable = true;
    // The old page number is still in force here: from page 1 this hides cards 0 to 5, and the
    // next loop shows 6 to 11.
    for (int i = (unitNowPage - 1) * kCardsPerPage; i < unitNowPage * kCardsPerPage; ++i) ShowCard(i, false);
    for (int i = unitNowPage * kCardsPerPage; i < unitNowPage * kCardsPerPage + kCardsPerPage; ++i) ShowCard(i, true);
    ++unitNowPage;
    if (rightButton) rightButton->active = unitNowPage < unitAllPages;
    if (leftButton) leftButton->active = unitNowPage > 1;
    // Arriving at page two from the left means leaving page one, whose shared buttons stand
    // outside the cards and have to be hidden one by one.
    if (unitNowPage == 2 && !upgradeButtonsByMatch.empty()) {
        for (UpgradeButton& b : upgradeButtonsByMatch[0]) {
            if (b.upgrade == selectedItem) {
                if (b.select) b.select->rect.localScale = {1, 1};
                if (b.highlight) b.highlight->active = false;
            }
            if (b.button) b.button->active = false;
        }
    }
    // The page just left, counted from 1. selectedItem is cleared only afterwards, because
    // ShowUpgrades needs it to find the marked button.
    ShowUpgrades(0, unitNowPage - 1);
    selectedItem.clear();
    UpdateUpgradeProgress("");
}

// The mirror of RightButton: from page 2 it hides cards 6 to 11 and shows 0 to 5, then lowers the
// page number.
void ArmoryMenu::LeftButton() {
    if (unitNowPage < 2) return;
    PlayButtonSound();
    for (UpgradeButton* b : CurrentPageButtons())
        if (b->button) b->button->interactable = true;
    for (int i = (unitNowPage - 1) * kCardsPerPage; i < unitNowPage * kCardsPerPage; ++i) ShowCard(i, false);
    for (int i = (unitNowPage - 2) * kCardsPerPage; i < (unitNowPage - 1) * kCardsPerPage; ++i) ShowCard(i, true);
    --unitNowPage;
    if (rightButton) rightButton->active = unitNowPage < unitAllPages;
    if (leftButton) leftButton->active = unitNowPage > 1;
    // Back on page one the shared buttons return, but only those of unlocked units.
    if (unitNowPage == 1) ShowFirstPageUpgradebuttons();
    // After the decrease, the page just left is one higher than the current one.
    ShowUpgrades(0, unitNowPage + 1);
    selectedItem.clear();
    UpdateUpgradeProgress("");
}

// Takes the selection marks off the chosen upgrade on the page being left. The page counts from 1,
// and one without a list is ignored. The first argument is not used.
void ArmoryMenu::ShowUpgrades(std::int32_t, std::int32_t lastPage) {
    const std::size_t page = static_cast<std::size_t>(lastPage - 1);
    if (lastPage < 1 || page >= upgradeButtonsByMatch.size()) return;
    for (UpgradeButton& b : upgradeButtonsByMatch[page]) {
        if (b.upgrade != selectedItem) continue;
        if (b.select) b.select->rect.localScale = {1, 1};
        if (b.highlight) b.highlight->active = false;
    }
}

void ArmoryMenu::ShowFirstPageUpgradebuttons() {
    if (upgradeButtonsByMatch.empty()) return;
    for (UpgradeButton& b : upgradeButtonsByMatch[0]) {
        if (!b.button) continue;
        // An upgrade that start entered no unlock state for is treated as locked and stays hidden.
        const auto it = upgradeButtonsCanShow.find(b.upgrade);
        b.button->active = it != upgradeButtonsCanShow.end() && it->second;
    }
}

// In classic play a button needs its unit unlocked and a campaign level above minLevel: with
// minLevel 3 it first appears at level 4.
void ArmoryMenu::ShowUnitsAndUpgradesForLevel() {
    if (isMatch) return;
    for (UpgradeButton& b : upgradeButtons)
        if (b.button) b.button->active = CampaignData::IsUnlockedUnit(b.unit) && b.minLevel < CampaignData::level();
}

// --- team slots

bool ArmoryMenu::IsCanShowRoleSlot() const {
    // True while the team has fewer filled places than there are unlocked units, so there is
    // someone left to add. NOKTARIS is not counted among the unlocked.
    int unlocked = 0;
    for (const UnitType kind : UnitLockData::GetCurLockUnits()) {
        if (kind == UnitType::NOKTARIS) continue;
        const UnitLockData* record = UnitLockData::GetUnitConfData(kind);
        if (record && record->isUnlock > 0) ++unlocked;
    }
    int filled = 0;
    for (const UnitType kind : MatchData::Instance().GetCurUnitTeam().types)
        if (kind != UnitType::NONE) ++filled;
    return filled < unlocked;
}

void ArmoryMenu::ShowTeamSlots(bool shown) {
    if (matchUnitImages) matchUnitImages->active = shown;
    if (teamEditor) teamEditor->gameObject().setActive(shown);
    // The row's pictures are refreshed only when it appears, since the team may have changed while
    // it was hidden.
    if (shown && teamSlots) teamSlots->SetImage();
}

void ArmoryMenu::ShowChooseRoleSlotAnimtion() {
    ShowTeamSlots(true);
    // Cards made before the row was introduced were not draggable; this switches them on without
    // building them again.
    for (MatchUnit* card : MatchUnits) card->draggable = card->kind != UnitType::Tower;
    MatchData& profile = MatchData::Instance();
    // From here on it is the first introduction only: the flag is saved so that the tip image does
    // not come up on later visits.
    if (profile.showChooseRole) return;
    profile.showChooseRole = true;
    profile.Save();
    if (tipimage) tipimage->active = true;
}

void ArmoryMenu::ShowUnlockAnimation(UnitType type, bool isCastle) {
    Log().info("showing the unlock of {}", isCastle ? std::string("展示城防弓箭手") : std::string(to_string(type)));
    MatchData& profile = MatchData::Instance();
    // Cleared before anything is saved, so the same unlock is not announced again on the next
    // visit.
    profile.shouldShowInArmory = UnitType::NONE;
    if (IsCanShowRoleSlot()) ShowChooseRoleSlotAnimtion();
    profile.Save();
}

// --- leaving

void ArmoryMenu::ReadyButton() {
    PlayButtonSound();
    // Match play starts at once; unspent points hold back only the other modes.
    if (CampaignData::IsInMatchMode()) return Leave({"", "MatchScene", false});
    // With points left, Ready shows the reminder and stays. The map button has no such check, so
    // it remains a way out.
    if (CampaignData::upgradePoints() > 0) {
        if (youHavePointsLeftToSpend) youHavePointsLeftToSpend->active = true;
        return;
    }
    // Has to happen before MapButton, which starts the departure.
    if (CampaignData::IsInEndlessGhoulsMode()) CampaignData::BackSlotData(CampaignData::saveSlotIndex);
    MapButton();
}

void ArmoryMenu::MapButton() {
    PlayButtonSound();
    const Route route = RouteOut();
    // The campaign's way through the shop: its back and ready buttons go on to the map.
    if (route.scene == "Shop") ShopEntry::IsBackButtonRedirectingToMap = true;
    Leave(route);
}

void ArmoryMenu::ShopButton() {
    PlayButtonSound();
    Leave({"", "Shop", false});
}

// Sets the flag before leaving, so that it is in place when the shop opens.
void ArmoryMenu::SkinButton() {
    PlayButtonSound();
    ShopEntry::shouldOpenSkinShop = true;
    ShopButton();
}

// Outside saga mode the press makes a sound and goes nowhere.
void ArmoryMenu::BackButton() {
    PlayButtonSound();
    if (CampaignData::IsInSagaMode()) Leave({"", "SagaMenu", false});
}

// The one way out of the screen. The first departure that succeeds wins, so a double click or a
// key pressed during loading cannot start a second load.
void ArmoryMenu::Leave(const Route& route) {
    if (leaving_) return;
    if (!route.level.empty() && !LevelLoader::SetLevelToLoad(route.level, nullptr)) {
        Log().error("the level {} cannot be loaded; the armory stays", route.level);
        return;
    }
    // Set only after the level was accepted: a failure above leaves the screen usable, and
    // StartRodurivuLessonOnce reads this flag to tell the two apart.
    leaving_ = true;
    // A leave hook, when set, takes over the whole departure and the loading screen is not used.
    if (leave) return leave(route);
    LoadingScreen::Show();
    LoadingScreen::ReleaseSceneHandle();
    LoadingScreen::LoadLevelAsync(route.scene, route.minerAnimation, 0.25f);
}

void ArmoryMenu::registerComponent() {
    // The strings name the fields that can be filled from outside. "upgradeButtons" fills
    // upgradeButtonEntries, the raw settings, and Build makes the working list of the same name
    // from them.
    engine::ComponentRegistry::instance()
        .add<ArmoryMenu>("ArmoryMenu")
        .field("upgradeButtons", &ArmoryMenu::upgradeButtonEntries)
        .field("matchUnitObject", &ArmoryMenu::matchUnitObject)
        .field("cardUpgradeButtonObject", &ArmoryMenu::cardUpgradeButtonObject)
        .field("unlockPanel", &ArmoryMenu::unlockPanel)
        .field("previewCard", &ArmoryMenu::previewCard)
        .field("teamSlots", &ArmoryMenu::teamSlots)
        .field("teamEditor", &ArmoryMenu::teamEditor)
        .field("tipSeconds", &ArmoryMenu::tipSeconds)
        .field("standardBackdrop", &ArmoryMenu::standardBackdrop)
        .field("tournamentBackdrop", &ArmoryMenu::tournamentBackdrop)
        .field("endlessBackdrop", &ArmoryMenu::endlessBackdrop)
        .field("upgradeBoxObject", &ArmoryMenu::upgradeBoxObject)
        .field("upgradeBoxes", &ArmoryMenu::upgradeBoxes)
        .field("rosterCardObject", &ArmoryMenu::rosterCardObject)
        .field("rosterCards", &ArmoryMenu::rosterCards)
        .field("unitDisplay", &ArmoryMenu::unitDisplay);
}

}  // namespace ardenfall

namespace engine {

// Reads one upgrade button's settings. The button path and the upgrade are required, while
// minLevel and unit keep their defaults when absent.
Status FieldCodec<ardenfall::UpgradeButtonEntry>::read(const nlohmann::json& j, ardenfall::UpgradeButtonEntry& out,
                                                       FieldContext& ctx) {
    if (!j.is_object()) return fail("expected {\"button\", \"upgrade\", \"minLevel\", \"unit\"}");
    // Unknown keys are refused, so a misspelled "minLevel" is reported instead of quietly leaving
    // the default in force.
    for (const auto& [key, value] : j.items())
        if (key != "button" && key != "upgrade" && key != "minLevel" && key != "unit")
            return fail("unknown key \"" + key + "\"");
    // Filled apart from out, which therefore stays unchanged if a later check fails.
    ardenfall::UpgradeButtonEntry entry;
    if (!j.contains("button") || !j["button"].is_string()) return fail("an upgrade button needs its \"button\" path");
    if (!j.contains("upgrade") || !j["upgrade"].is_string()) return fail("an upgrade button needs its \"upgrade\"");
    entry.button = j["button"].get<std::string>();
    entry.upgrade = j["upgrade"].get<std::string>();
    if (j.contains("minLevel"))
        if (Status s = FieldCodec<std::int32_t>::read(j["minLevel"], entry.minLevel, ctx); !s) return s;
    if (j.contains("unit")) {
        // The unit is stored as text but must parse now, so a wrong name is reported while reading
        // and does not turn into NONE in Build.
        if (!j["unit"].is_string() || !ardenfall::ParseUnitType(j["unit"].get<std::string>()))
            return fail("unknown unit kind");
        entry.unit = j["unit"].get<std::string>();
    }
    out = std::move(entry);
    return {};
}

nlohmann::json FieldCodec<ardenfall::UpgradeButtonEntry>::write(const ardenfall::UpgradeButtonEntry& v) {
    // Writes all four keys, including the two that read accepts as missing.
    return {{"button", v.button}, {"upgrade", v.upgrade}, {"minLevel", v.minLevel}, {"unit", v.unit}};
}

}  // namespace engine
