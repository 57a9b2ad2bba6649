/*
 * Runs the saga's mission map, from building the cards to opening a mission. awake binds the
 * widgets and clones one template card per mission; start then refreshes the week and lets Setup
 * fill the cards from the missions controller, so the week must be current before Setup reads it.
 * A tap goes through TapCard, which loads the mission's details and hands them to the start panel,
 * or shows a date bubble for a future week. The camera's height is the list's position, and the
 * scroll values that choose the arrows are derived from it. Small components for the mode's lock,
 * counter and month banner follow.
 */
#include "modes/screens/saga/saga_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "frontend/campaign_map/map_widgets.h"
#include "frontend/dev_mode.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/menu_scene_change.h"
#include "modes/saga/missions_controller.h"
#include "modes/screens/saga/missions_scroll.h"
#include "modes/screens/saga/missions_start_panel.h"
#include "platform/loc/localizer.h"
#include "progress/iap.h"
#include "progress/screens/deal_panels.h"
#include "services/gconfig_data.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

constexpr std::int64_t kDay = 24 * 3600;

struct Civil {
    int year, month, day, weekday;  // weekday 0 = Sunday
};

// Turns seconds since 1970 into a calendar date by integer arithmetic, with no time zone applied.
// Years are counted from 1 March, so a leap day falls at the end of a year and the month formula
// needs no special case.
Civil CivilFromSeconds(std::int64_t seconds) {
    // Rounds down for negative times too: -1 second gives day -1, where plain division would give
    // day 0.
    std::int64_t days = seconds >= 0 ? seconds / kDay : -((-seconds + kDay - 1) / kDay);
    // Adding 11 keeps the sum positive for negative days: day 0 gives 4, Thursday, and day -1
    // gives 3, Wednesday.
    const int weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    // Moves day 0 to 1 March of year 0. Traced for 1970-01-01: era 4, day of era 135080, year of
    // era 369, day of year 306, so mp is 10, which gives day 1, month 1 and year 369 + 1600 + 1 =
    // 1970.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they need one year added.
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d, weekday};
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

void SetActive(engine::Object* o, bool on) {
    // Skips the call when the object is already in the wanted state, so the code that asks every
    // frame does not switch it again and again.
    if (o && o->activeSelf() != on) o->setActive(on);
}

void SetActive(engine::ui::Widget* w, bool on) {
    if (w) w->active = on;
}

engine::Object* Child(engine::Object& root, std::string_view path) { return root.findChild(path); }

template <class T>
T* ChildComponent(engine::Object& root, std::string_view path) {
    // Null when either the child or its component is missing; the callers store the result and
    // test it before use.
    engine::Object* o = root.findChild(path);
    return o ? o->getComponent<T>() : nullptr;
}

// World texts of the map: centred, dark on the cards' paper unless `light`.
void StyleText(engine::TextRenderer* t, int size, bool light) {
    if (!t) return;
    t->style.align = engine::TextAlign::Center;
    t->style.verticalAlign = engine::TextVerticalAlign::Middle;
    t->style.size = size;
    t->style.color = light ? engine::Color{0.97f, 0.94f, 0.86f, 1} : engine::Color{0.24f, 0.13f, 0.07f, 1};
}

std::string Localize(const std::string& term, const std::string& fallback) {
    return platform::Localizer::global().translate(term, fallback);
}

// The saga's keeper with its calendar read (once; a test may have handed it its own).
MissionsController& Saga() {
    MissionsController& m = MissionsController::Instance();
    // Init is tried again at each call for as long as IsLoadEnd stays false.
    if (!m.IsLoadEnd()) m.Init();
    return m;
}

std::int32_t NumLevels() {
    const MissionsData* data = Saga().missionsData();
    // Zero without mission data, which makes the cloning loop in InitMissionCard run no rounds.
    return data ? data->NumLevels() : 0;
}

// Changes ASCII letters alone; other bytes pass through, so a translated word in UTF-8 is not
// broken.
std::string Upper(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

}  // namespace

// --- texts

namespace saga_text {

std::string Number(std::int64_t n) { return std::to_string(n); }

std::string LongDate(std::int64_t secondsSince1970) {
    const Civil c = CivilFromSeconds(secondsSince1970);
    // Second 0 reads "Thursday, January 1, 1970"; months count from 1 while the name table starts
    // at 0.
    return std::string(kWeekdays[c.weekday]) + ", " + kMonths[c.month - 1] + " " + std::to_string(c.day) + ", " +
           std::to_string(c.year);
}

std::string LongDate(const engine::DateTime& t) { return LongDate(t.secondsSinceEpoch()); }

std::string MonthDay(std::int64_t secondsSince1970) {
    const Civil c = CivilFromSeconds(secondsSince1970);
    return std::string(kMonths[c.month - 1]) + " " + std::to_string(c.day);
}

}  // namespace saga_text

// --- a card

void MissionCard::Bind() {
    // Called from awake, from InitMissionCard and from Setup, whichever comes first, so the
    // children are looked up once. A child that is absent stays null and its part of the card is
    // skipped.
    if (bound_) return;
    bound_ = true;
    engine::Object& me = gameObject();
    panel = Child(me, "Panel");
    levelTitle = ChildComponent<engine::TextRenderer>(me, "Panel/LevelTitle");
    date = ChildComponent<engine::TextRenderer>(me, "Panel/Date");
    description = ChildComponent<engine::TextRenderer>(me, "Panel/Description");
    lockPanel = Child(me, "Panel/LockPanel");
    previousLockPanel = Child(me, "Panel/PreviousLockPanel");
    thisWeekPanel = Child(me, "Panel/ThisWeekPanel");
    playablePanel = Child(me, "Panel/PlayablePanel");
    crownImage = Child(me, "Panel/Crown");
    normalCrown = Child(me, "Panel/Crown/Normal");
    hardCrown = Child(me, "Panel/Crown/Hard");
    insaneCrown = Child(me, "Panel/Crown/Insane");
    // The animator sits on the crown image itself, so the image must be active when
    // DelayedShowUnlockCrown triggers it.
    unlockCrownAnimator = crownImage ? crownImage->getComponent<engine::Animator>() : nullptr;
    futureWeekPanel = Child(me, "FutureWeekPanel");
    futureWeekText = ChildComponent<engine::TextRenderer>(me, "FutureWeekPanel/Text");
    button = getComponent<MapPointButton>();
    audio = getComponent<engine::AudioSource>();
    StyleText(levelTitle, 40, false);
    StyleText(date, 19, false);
    // Long dates wrap inside the card.
    if (date) date->boxSize = {270, 0};
    StyleText(description, 16, false);
    StyleText(futureWeekText, 20, true);
    StyleText(ChildComponent<engine::TextRenderer>(me, "Panel/ThisWeekPanel/Text"), 18, true);
}

std::string MissionCard::ShownCrown() const {
    // The image is the parent of the three crowns and is tested first, because Setup switches on
    // the normal crown for an unfinished mission as well, that being the default difficulty.
    if (!crownImage || !crownImage->activeSelf()) return "";
    if (insaneCrown && insaneCrown->activeSelf()) return "Insane";
    if (hardCrown && hardCrown->activeSelf()) return "Hard";
    if (normalCrown && normalCrown->activeSelf()) return "Normal";
    return "";
}

void MissionCard::Show(float time) {
    // Waits the given seconds before the panel appears; EnteredMenuPopinAnimationSetup hides the
    // panel first and staggers the times.
    invoke([this] { ShowDelayed(); }, time, "ShowDelayed");
}

void MissionCard::ShowDelayed() {
    SetActive(panel, true);
    SoundManager::PlaySoundUserInterface("pop", 1.0f);
}

void MissionCard::ShowFutureWeekPanel() {
    // Off and on again restarts its animation.
    SetActive(futureWeekPanel, false);
    SetActive(futureWeekPanel, true);
}

bool MissionCard::LoadLevel(CampaignData::DIFFICULTY difficulty) {
    // The name arrives with Setup's copy of the level entry, so a card that Setup has not filled
    // starts nothing.
    if (sagaLevelData.levelName.empty()) return false;
    // The card's entry may not have its details yet; the start needs its points and rules.
    MissionsData* data = Saga().missionsData();
    // Refreshes the card's copy when the index is accepted; otherwise the start goes on with the
    // copy the card holds.
    if (data && data->SetSagaLevelInfo(sagaLevelData.index, levelToLoad))
        sagaLevelData = data->Levels()[static_cast<std::size_t>(sagaLevelData.index)];
    LoadingScreen::Show();
    // The third argument is true for a mission without upgrade points: 0 points pass true, 2
    // points pass false.
    return MissionsStartPanel::StartMission(sagaLevelData, difficulty, sagaLevelData.upgradePoints <= 0, nullptr);
}

void MissionCard::Click() {
    if (button && button->onClick) button->onClick();
}

std::vector<MissionCard*>& MissionCard::All() {
    // The pointers are borrowed: awake adds a card and onDestroy must remove it, or the list would
    // keep a dangling pointer.
    static std::vector<MissionCard*> cards;
    return cards;
}

void MissionCard::awake() {
    Bind();
    missionsScroll = MissionsScroll::instance;
    canvas = getComponent<engine::ui::CanvasComponent>();
    All().push_back(this);
}

void MissionCard::onDestroy() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void MissionCard::fixedUpdate() {
    // The scroll is looked up once, in awake; a card made without one keeps its canvas as it is.
    if (!missionsScroll || !canvas) return;
    canvas->setEnabled(WithinCullingBand(missionsScroll->GetRatioOfWorldZUpScreen(transform().position().z)));
}

void MissionCard::registerComponent() {
    engine::ComponentRegistry::instance().add<MissionCard>("MissionCard").field("lvl", &MissionCard::lvl);
}

// --- the menu

void SagaMenu::Bind() {
    if (bound_) return;
    bound_ = true;
    // A camera set through the component's field wins; the tag is the fallback.
    if (!camera) camera = engine::Object::findWithTag("MainCamera");
    StyleText(futureWeekText, 26, true);
    StyleText(futureWeekTextDate, 18, true);
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    // The guard is already set here, so without a canvas at the first call the buttons stay
    // unbound for good.
    if (!canvas) return;
    engine::ui::Widget& root = canvas->canvas();
    auto on = [&](const char* path, std::function<void()> action) {
        // A button that is absent from the layout is passed over. The actions are added to the
        // ones the button already has.
        if (auto* b = root.findAs<engine::ui::Button>(path)) b->onClick.push_back(std::move(action));
    };
    // The ArrowUp widget goes with scroll type 1 and ArrowDown, kept in the field ending in Up,
    // with type 2; update relies on this pairing. Both start the same scroll to the current
    // mission.
    autoScrollToMissionButton = root.find("ArrowUp");
    autoScrollToMissionButtonUp = root.find("ArrowDown");
    currentWeekPanel = root.find("CurrentWeekPanel");
    currentWeekText = root.findAs<engine::ui::Text>("CurrentWeekPanel/Text");
    // The product's sku doubles as the name of its widget.
    buyInfinityPackPanel = root.find(FullScreenProPackDealPanel::kSku);
    if (buyInfinityPackPanel) {
        buyInfinityPackCard = PurchaseGemsCard::FromWidget(buyInfinityPackPanel);
        on(FullScreenProPackDealPanel::kSku, [this] { buyInfinityPackCard.Purchase(); });
    }
    NettingTip = root.find("NettingTip");
    on("TopBar/BackButton", [this] { BackButton(); });
    on("TopBar/ShopButton", [this] { ShopButton(); });
    on("ArrowUp", [this] { InitiateAutoScrollToCurrentMission(); });
    on("ArrowDown", [this] { InitiateAutoScrollToCurrentMission(); });
}

void SagaMenu::awake() {
    instance = this;
    // Bind comes first, so the camera and widgets are known before the cards are made.
    Bind();
    InitMissionCard();
}

void SagaMenu::InitMissionCard() {
    // A list that is already filled is kept, so a second call adds no copies.
    if (!MissionCards.empty() || !missionList) return;
    std::vector<MissionCard*> found;
    for (engine::Transform* t : missionList->transform().children())
        if (auto* card = t->gameObject().getComponent<MissionCard>()) found.push_back(card);
    // Cloning needs exactly one card under the list as the template; with none or several,
    // MissionCards stays empty and taps find no card.
    if (found.size() != 1) return;
    MissionCard* tmpl = found.front();
    tmpl->Bind();
    tmpl->lvl = 1;
    tmpl->levelToLoad = "1";
    MissionsController& missions = Saga();
    const engine::Vec2 first = CardPosition(missions.GetSagaMissionpos(0));
    tmpl->transform().setLocalPosition({first.x, first.y, tmpl->transform().localPosition().z});
    MissionCards.push_back(tmpl);
    engine::Transform* parent = &missionList->transform();
    // The template is index 0, so copies begin at 1. Index 1 becomes "MissionCard1" with lvl 2 and
    // level name "2"; the rule that MissionCards[i] has lvl i + 1 is used again by
    // SetupFutureWeekPanel.
    for (std::int32_t a = 1; a < NumLevels(); ++a) {
        engine::Object& copy = engine::Object::instantiate(tmpl->gameObject(), parent);
        copy.setName("MissionCard" + std::to_string(a));
        const engine::Vec2 p = CardPosition(missions.GetSagaMissionpos(a));
        // Takes the template's depth, so the copies lie on the same plane.
        copy.transform().setLocalPosition({p.x, p.y, tmpl->transform().localPosition().z});
        copy.transform().setLocalScale({1, 1, 1});
        auto* card = copy.getComponent<MissionCard>();
        card->Bind();
        card->lvl = a + 1;
        card->levelToLoad = std::to_string(a + 1);
        MissionCards.push_back(card);
    }
}

void SagaMenu::start() {
    MissionsController& missions = Saga();
    missions.UpdateOfficialDate("");
    // Setup reads the current week from the session state, so the date and the week are renewed
    // before it.
    missions.RefreshWeek();
    if (buyInfinityPackPanel) buyInfinityPackCard.Init(true);
    SetActive(futureWeekPanel, false);
    Setup();
    InitQv();
}

void SagaMenu::InitQv() {
    PublisherPort& publisher = Publisher();
    // Closes what was open before asking for a new one; onDestroy does the same when the menu
    // goes.
    publisher.ForceCloseHisQv(true);
    if (!publisher.IsSupportOnlyAfterCheckOfNoRewardAdv()) return;
    PublisherPort::CombinQv qv;
    qv.showId = 133;
    qv.showType = QvCallback::IsWeixin() ? 3 : 1;
    // NoNeedAdvBg decides first and gives 105; otherwise the place is 115 inside Weixin and 5
    // elsewhere.
    qv.place = publisher.NoNeedAdvBg() ? 105 : QvCallback::IsWeixin() ? 115 : 5;
    // 500 ms plus 200 ms times the random value: a value of 0.5 gives 600 ms.
    qv.delayMs = static_cast<std::int32_t>(500.0f + 200.0f * engine::currentRandom().value());
    qv.bannerMode = 0;
    qv.reward = 0;
    qv.reportType = 0;
    qv.forceBanner = true;
    qv.bannerStyleOnly = false;
    publisher.CreateCombinQv(qv);
}

// Fills the cards from the controller's present state, then places the list: at the mission whose
// new crown is waiting to be shown, or else at the current week with the pop-in.
void SagaMenu::Setup() {
    MissionsController& missions = Saga();
    const std::int32_t c = missions.SessionState().CurWeeklevelIdx;
    std::vector<MissionCard*> cards;
    if (missionList)
        for (engine::Transform* t : missionList->transform().children())
            if (auto* card = t->gameObject().getComponent<MissionCard>()) cards.push_back(card);
    if (!missions.missionsData()) return;
    std::vector<MissionLevelDataCache>& L = missions.missionsData()->Levels();
    activeCards.clear();
    const std::int64_t now = missions.GetOfficialDateNow().secondsSinceEpoch();
    const std::int32_t crownNumber = missions.LevelLastCompletedWithAnUnlockedCrown();
    // Pairs by position: the list's child ui takes level entry ui, so the children must stand in
    // mission order when this runs. Surplus cards or levels are left out.
    for (std::size_t ui = 0; ui < cards.size() && ui < L.size(); ++ui) {
        const auto i = static_cast<std::int32_t>(ui);
        const std::int32_t n = i + 1;
        MissionCard& card = *cards[ui];
        card.Bind();
        card.unlockDate = missions.GetUnlockTime(i).secondsSinceEpoch();
        SetActive(card.lockPanel, i > c + 1);
        if (card.description) card.description->text.clear();
        SetActive(card.thisWeekPanel, false);
        SetActive(card.futureWeekPanel, false);
        card.levelToLoad = L[ui].levelName;
        if (card.levelTitle) card.levelTitle->text = saga_text::Number(n);
        if (card.futureWeekText) card.futureWeekText->text = saga_text::Number(n);
        const MissionLevelCompletionStatus completion = missions.GetMissionCompletion(n);
        const bool open = missions.LevelIdxIsUnlocked(i);
        card.sagaLevelData = L[ui];
        // The three crowns are set from the highest difficulty even without a win; hiding their
        // parent image is what keeps them out of sight.
        SetActive(card.crownImage, completion.HasBeenCompleted);
        SetActive(card.insaneCrown, completion.HighestDifficultyCompletedAt == CampaignData::DIFFICULTY::INSANE);
        SetActive(card.hardCrown, completion.HighestDifficultyCompletedAt == CampaignData::DIFFICULTY::HARD);
        SetActive(card.normalCrown, completion.HighestDifficultyCompletedAt == CampaignData::DIFFICULTY::NORMAL);
        // crownNumber is a mission number, not an index, and a negative one matches no card.
        if (n == crownNumber) {
            isAutoScrolling = true;
            unlockCrownCard = &card;
            UpdateScrollNotAuto(i);
            // Shown by the crown animation.
            SetActive(card.crownImage, false);
        }
        SetActive(card.playablePanel, false);
        SetActive(card.lockPanel, false);
        SetActive(card.previousLockPanel, false);
        SetActive(card.thisWeekPanel, false);
        std::string dateLine;
        // The panel shown goes by distance from the week's index c. With c = 10, indexes 12 and up
        // get the lock, 7 and below the older-mission lock, and 8 to 11 are playable, with 10 and
        // 11 marked as this week.
        if (i > c + 1) {
            SetActive(card.lockPanel, true);
            dateLine = Localize("saga_unlocked", "Unlocked") + " " + saga_text::LongDate(card.unlockDate);
            // Less than two days ahead, the line changes to the bare date with the hour; at 47
            // hours it switches, at 49 it still has the "Unlocked" wording.
            if (card.unlockDate - now < 2 * kDay) dateLine = saga_text::LongDate(card.unlockDate) + " 4pm";
        } else if (i < c - 2) {
            SetActive(card.previousLockPanel, true);
        } else {
            SetActive(card.playablePanel, true);
            if (i >= c) {
                SetActive(card.thisWeekPanel, true);
                SetActive(currentWeekPanel, false);
                if (currentWeekText) currentWeekText->text = Localize("this_week", "This Week!");
            }
        }
        // Playable and older cards get an empty line, which also clears the text left by an
        // earlier Setup.
        if (card.date) card.date->text = dateLine;
        if (open) activeCards.push_back(&card);
        if (card.button) {
            // The index, completion and open state are copied into the action, so a tap works with
            // what this Setup saw; a later change reaches it when Setup runs again.
            card.button->onClick = [this, i, completion, open] { TapCard(i, completion, open); };
        }
    }
    // With a crown waiting, the list stays at that card and the pop-in is skipped, as it would
    // hide panels while the crown is being shown.
    if (missions.LevelLastCompletedWithAnUnlockedCrown() < 0) {
        UpdateScrollNotAuto(c);
        isAutoScrolling = false;
        if (scrollToNormalizedPosition) scrollToNormalizedPosition(GetScrollPositionForCurrentDay(), true);
        EnteredMenuPopinAnimationSetup();
    }
    // Lower missions drawn above higher ones.
    for (MissionCard* card : cards) card->transform().setSiblingIndex(0);
    // The crown appears after 0.8 seconds and its sound follows at 1.6; both do nothing when no
    // card was chosen above.
    invoke([this] { DelayedShowUnlockCrown(); }, 0.8f, "DelayedShowUnlockCrown");
    invoke([this] { PlayUnlockCrownSoundDelayed(); }, 1.6f, "PlayUnlockCrownSoundDelayed");
}

void SagaMenu::TapCard(std::int32_t i, MissionLevelCompletionStatus completion, bool open) {
    // Ignores taps once the menu is leaving or while the start panel is open, so a card behind the
    // panel cannot replace the mission in it.
    if (leaving_ || (missionStartPanel && missionStartPanel->IsOpen())) return;
    if (i < 0 || i >= static_cast<std::int32_t>(MissionCards.size())) return;
    MissionCard* card = MissionCards[static_cast<std::size_t>(i)];
    if (card->audio) card->audio->play();
    MissionsController& missions = Saga();
    const std::int32_t c = missions.SessionState().CurWeeklevelIdx;
    // A future mission shows its date bubble and opens no panel. Two missions share a week, so
    // indexes 12 and 13 both give week 7.
    if (i > c + 1) {
        MissionCard* next = i + 1 < static_cast<std::int32_t>(MissionCards.size())
                                ? MissionCards[static_cast<std::size_t>(i + 1)]
                                : nullptr;
        SetupFutureWeekPanel(card, next, i / 2 + 1, card->unlockDate);
        card->ShowFutureWeekPanel();
        return;
    }
    GConfigdata::PlayButtonSound();
    // Fills in the details before the entry is read below; in the other order the panel could get
    // an entry without its objective and description.
    SetSagaLevelInfo(i, std::to_string(i + 1));
    if (!missions.missionsData()) return;
    std::vector<MissionLevelDataCache>& L = missions.missionsData()->Levels();
    if (i >= static_cast<std::int32_t>(L.size())) return;
    // A copy, so the panel's calls do not depend on the controller's list staying unchanged.
    const MissionLevelDataCache entry = L[static_cast<std::size_t>(i)];
    if (missionStartPanel) missionStartPanel->Updatelevel(entry);
    SelectLevel(entry, saga_text::LongDate(card->unlockDate), completion, !open, card);
}

void SagaMenu::SetSagaLevelInfo(std::int32_t levelidx, const std::string& levelname) {
    if (levelidx < 0 || levelidx >= static_cast<std::int32_t>(MissionCards.size())) return;
    LoadingScreen::Show();
    if (MissionsData* data = Saga().missionsData()) {
        data->SetSagaLevelInfo(levelidx, levelname);
        // Copies the filled entry back to the card, which keeps its own copy for LoadLevel.
        if (levelidx < static_cast<std::int32_t>(data->Levels().size()))
            MissionCards[static_cast<std::size_t>(levelidx)]->sagaLevelData =
                data->Levels()[static_cast<std::size_t>(levelidx)];
    }
    LoadingScreen::Hide();
}

void SagaMenu::SelectLevel(const MissionLevelDataCache& levelData, const std::string& date,
                           MissionLevelCompletionStatus completion, bool isLocked, MissionCard* card) {
    MissionsStartPanel* p = missionStartPanel;
    if (!p) return;
    p->level = levelData;
    if (p->title) p->title->text = Localize("Mission", "Mission") + " " + saga_text::Number(levelData.index + 1);
    auto show = [](engine::ui::Widget* w, bool on) {
        if (w) w->active = on;
    };
    // Puts the panel back to the unlocked look first, since the last mission shown may have left
    // one of the lock panels on.
    show(p->lockedPanel, false);
    show(p->unlockedPanel, true);
    show(p->gemsLockedPanel, false);
    show(p->unableToAffordPanel, false);
    p->SetupDescriptionsOnStartMissionPanel(levelData);
    if (p->objective) p->objective->text = levelData.objective;
    if (p->date) p->date->text = date;
    const bool done = completion.HasBeenCompleted;
    const CampaignData::DIFFICULTY d = completion.HighestDifficultyCompletedAt;
    show(p->normalCompleted, done);
    // The highest win counts for the lower difficulties too: HARD marks normal and hard, INSANE
    // marks all three. The shadows go by completion alone.
    show(p->hardCompleted, done && (d == CampaignData::DIFFICULTY::HARD || d == CampaignData::DIFFICULTY::INSANE));
    show(p->insaneCompleted, done && d == CampaignData::DIFFICULTY::INSANE);
    show(p->normalCrownShadow, !done);
    show(p->hardCrownShadow, !done);
    show(p->insaneCrownShadow, !done);
    show(p->noCrow, false);
    show(p->crown, false);
    p->Open();
    // Swaps to the gem unlock after Open, replacing the unlocked look set above; dev mode leaves a
    // locked mission startable.
    if (isLocked && !DevModeAccessMenu::IsInDevMode()) {
        show(p->gemsLockedPanel, true);
        show(p->unlockedPanel, false);
    }
    if (card && card->audio) card->audio->play();
}

// Places the bubble beside the middle of the road between two cards, on the outer side of the map.
// For pa (1, 0) and pb (1, 1) the direction is (0, -1) and the middle (1, 0.5), so the bubble goes
// to x 1.42, y 0.5, with x then held within the map's width.
engine::Vec3 SagaMenu::FutureWeekPanelPosition(engine::Vec3 pa, engine::Vec3 pb, float mapWidth) {
    engine::Vec3 u{pa.x - pb.x, pa.y - pb.y, 0};
    const float len = std::sqrt(u.x * u.x + u.y * u.y);
    // Two cards at the same point have no direction; the zero vector avoids a division by zero and
    // puts the bubble on the point itself.
    u = len <= 0.00001f ? engine::Vec3{0, 0, 0} : engine::Vec3{u.x / len, u.y / len, 0};
    const engine::Vec3 m{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, (pa.z + pb.z) / 2};
    const float k = m.x > 0 ? 1.0f : -1.0f;
    // The map runs up the screen: its depth is our height.
    return {std::clamp(m.x - 0.42f * k * u.y, -mapWidth, mapWidth), m.y + 0.3f * k * u.x, m.z};
}

void SagaMenu::SetupFutureWeekPanel(MissionCard* a, MissionCard* b, std::int32_t weekNumber, std::int64_t date) {
    if (!futureWeekPanel) return;
    // Off and on again, so a panel that is already showing starts afresh for the new card.
    SetActive(futureWeekPanel, false);
    SetActive(futureWeekPanel, true);
    if (futureWeekText) futureWeekText->text = Upper(Localize("Week", "Week")) + " " + std::to_string(weekNumber);
    if (futureWeekTextDate) futureWeekTextDate->text = saga_text::MonthDay(date);
    if (!a) return;
    const engine::Vec3 pa = a->transform().position();
    engine::Vec3 pb = pa;
    if (b) {
        pb = b->transform().position();
    } else {
        // The last card has no next one: the road goes on as it came from the previous card.
        const std::int32_t i = a->lvl - 1;
        if (i > 0 && i - 1 < static_cast<std::int32_t>(MissionCards.size())) {
            const engine::Vec3 prev = MissionCards[static_cast<std::size_t>(i - 1)]->transform().position();
            // Mirrors the previous card through this one: a card at (4, 10) after one at (2, 7)
            // gives (6, 13).
            pb = {2 * pa.x - prev.x, 2 * pa.y - prev.y, pa.z};
        }
    }
    const engine::Vec3 at = FutureWeekPanelPosition(pa, pb, mapWidth);
    // Keeps the panel's own depth, so its drawing order against the map does not change.
    futureWeekPanel->transform().setPosition({at.x, at.y, futureWeekPanel->transform().position().z});
}

void SagaMenu::DelayedShowUnlockCrown() {
    if (!unlockCrownCard) return;
    // The image that Setup hid must be active again before its animator is triggered.
    SetActive(unlockCrownCard->crownImage, true);
    if (unlockCrownCard->unlockCrownAnimator) unlockCrownCard->unlockCrownAnimator->SetTrigger("Unlock");
    // Clears the waiting crown, so the next Setup goes to the current week instead of playing it
    // again.
    Saga().SetHasShownUnlockCrownAnimation();
}

void SagaMenu::PlayUnlockCrownSoundDelayed() {
    if (unlockCrownCard) SoundManager::PlaySoundUserInterface("win-crown-missions", 1.0f);
}

// Reads the curve as evenly spaced samples joined by straight lines. With samples 0, 0.2 and 1, t
// = 0.75 lies halfway between the last two and gives 0.6. Fewer than two samples give t itself.
float SagaMenu::CurveAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    if (curveToShowOver.size() < 2) return t;
    const float at = t * static_cast<float>(curveToShowOver.size() - 1);
    // At t = 1 the position is the last sample, so the index is held one lower to leave a
    // neighbour to blend with.
    const auto k = std::min(static_cast<std::size_t>(at), curveToShowOver.size() - 2);
    const float f = at - static_cast<float>(k);
    return curveToShowOver[k] + (curveToShowOver[k + 1] - curveToShowOver[k]) * f;
}

void SagaMenu::EnteredMenuPopinAnimationSetup() {
    if (activeCards.empty()) return;
    float m = 0;
    for (MissionCard* card : activeCards) m += card->transform().position().y;
    m /= static_cast<float>(activeCards.size());
    std::vector<MissionCard*> near;
    for (MissionCard* card : MissionCards) {
        const float d = card->transform().position().y - m;
        // Takes the cards from 15 below to 30 above the average height of the open ones; cards
        // farther away stay visible without a pop-in.
        if (d > -15.0f && d < 30.0f) near.push_back(card);
    }
    const auto count = static_cast<float>(near.size());
    for (std::size_t k = 0; k < near.size(); ++k) {
        SetActive(near[k]->panel, false);
        // Each card waits for its share of the curve: the third of four asks CurveAt(0.5). An
        // empty selection does not enter the loop, so the division by count is not reached.
        near[k]->Show(showInitalDelay + CurveAt(static_cast<float>(k) / count) * timeToShowOver);
    }
}

// Gives the average height of the open cards as a scroll position, or 0 when no card is open or no
// conversion function is set.
float SagaMenu::GetScrollPositionForCurrentDay() const {
    if (activeCards.empty() || !normalizedPositionForZ) return 0;
    float m = 0;
    for (MissionCard* card : activeCards) m += card->transform().position().y;
    return normalizedPositionForZ(m / static_cast<float>(activeCards.size()));
}

// --- the list scroll

float SagaMenu::GetRateY(std::int32_t i) {
    const float y = Saga().GetSagaMissionpos(i).y;
    // Each context has its own scale. In the first, y 8800 gives 9500 / 19000 - 0.01 = 0.49; in
    // the second, y 48200 gives 29200 / 58400 + 0.01 = 0.51. Two rates can be compared only within
    // one context.
    if (IsLevelinPreContext(i)) return y + 700 <= 0 ? 0.0f : std::min((y + 700) / 19000 - 0.01f, 1.0f);
    return y - 19000 <= 0 ? 0.01f : std::min((y - 19000) / 58400 + 0.01f, 1.0f);
}

// The camera's height is the one stored position; the list's y is derived from it by the unit
// scale.
float SagaMenu::ListY() const { return camera ? camera->transform().position().y / kWorldPerListUnit : 0.0f; }

// The route by which the menu moves the list, whether by drag, glide or jump: it limits y to 200
// units beyond the first and last card, moves the camera, and renews the two scroll values.
void SagaMenu::SetListY(float y) {
    MissionsController& missions = Saga();
    const float lo = missions.GetSagaMissionpos(0).y - 200;
    const float hi = missions.GetSagaMissionpos(NumLevels() - 1).y + 200;
    // The inner max keeps the bounds in order should the last card lie below the first.
    y = std::clamp(y, lo, std::max(lo, hi));
    if (camera) {
        engine::Vec3 p = camera->transform().position();
        p.y = y * kWorldPerListUnit;
        camera->transform().setPosition(p);
    }
    // The list's own two contexts, as its scroll view would read.
    if (y + 700 < 19000) {
        contentHeight = _PreY;
        verticalNormalizedPosition = std::clamp((y + 700) / 19000 - 0.01f, 0.0f, 1.0f);
    } else {
        contentHeight = _NextY;
        verticalNormalizedPosition = std::clamp((y - 19000) / 58400 + 0.01f, 0.0f, 1.0f);
    }
}

void SagaMenu::UpdateScrollNotAuto(std::int32_t i) {
    SetListY(Saga().GetSagaMissionpos(i).y);
    // SetListY picks the context by height; these lines replace it with the context and rate of
    // the index, the same values GetScroolType computes. At the current week the difference is
    // then 0 and both arrows hide.
    contentHeight = IsLevelinPreContext(i) ? _PreY : _NextY;
    verticalNormalizedPosition = GetRateY(i);
}

void SagaMenu::ScrollToCurWeek() { UpdateScrollNotAuto(Saga().SessionState().CurWeeklevelIdx); }

// Tells where the current week lies from the present view: 0 close by, 1 farther up, 2 farther
// down.
std::int32_t SagaMenu::GetScroolType() const {
    const std::int32_t c = Saga().SessionState().CurWeeklevelIdx;
    const float r = GetRateY(c);
    const float p = verticalNormalizedPosition;
    const float cHeight = IsLevelinPreContext(c) ? _PreY : _NextY;
    // In the other context the positions are not comparable: the week lies towards its context.
    const float v = contentHeight == cHeight ? r - p : (IsLevelinPreContext(c) ? -1.0f : 1.0f);
    // With the week at 0.49, a view at 0.46 counts as there, while a view at 0.30 gives 1 and
    // shows the up arrow.
    if (std::fabs(v) <= 0.05f) return 0;
    return v > 0 ? 1 : 2;
}

void SagaMenu::DragStep() {
    engine::Input* input = engine::Input::current();
    auto* cam = camera ? camera->getComponent<engine::Camera>() : nullptr;
    if (!input || !cam) return;
    const std::vector<engine::Pointer> pointers = input->pointers();
    const engine::Pointer* pointer = pointers.empty() ? nullptr : &pointers.front();
    // The frame of the release is still handled below, so its last movement counts; the frame
    // after it ends the drag.
    if (!pointer || (!pointer->pressed && !pointer->releasedThisFrame)) {
        held_ = false;
        MapCameraDrag::dragging = false;
        return;
    }
    // A new press only records where it began, so the list does not jump by the distance from the
    // last touch.
    if (pointer->pressedThisFrame || !held_) {
        held_ = true;
        MapCameraDrag::dragging = false;
        pressedPointerY_ = lastPointerY_ = pointer->position.y;
        return;
    }
    if (missionStartPanel && missionStartPanel->IsOpen()) return;
    // Under 12 units of travel from the press it stays a tap, so a slightly unsteady finger does
    // not scroll.
    if (std::fabs(pointer->position.y - pressedPointerY_) > 12.0f && !MapCameraDrag::dragging) {
        MapCameraDrag::dragging = true;
        OnScrollDrag();
    }
    if (MapCameraDrag::dragging) {
        // Converts screen movement to world movement: 20 visible units over 1000 pixels make 0.02
        // a pixel. The max avoids dividing by a zero height.
        const float worldPerPixel = cam->visibleHeight() / static_cast<float>(std::max(1, engine::Screen::height()));
        SetListY(ListY() - (pointer->position.y - lastPointerY_) * worldPerPixel / kWorldPerListUnit);
    }
    // Renewed before the drag begins too, so crossing the threshold moves the list by one frame's
    // travel, not by the whole 12 units.
    lastPointerY_ = pointer->position.y;
}

void SagaMenu::FollowWithMap() {
    // The 3D map under the list, when the scene has one, shows the stretch of road the list is at.
    MissionsScroll* map = MissionsScroll::instance;
    // Stands aside when a scroll function is set, so the two do not both drive the map.
    if (!map || scrollToNormalizedPosition) return;
    const float p = std::clamp(map->GetNormalizedPositionForZ(SagaMapZForListY(ListY())), 0.0f, 1.0f);
    // Leaves the map alone when it is already in place, instead of writing the same position each
    // frame.
    if (std::fabs(map->NormalizedPosition() - p) > 1e-6f) map->SetNormalizedPosition(p);
}

void SagaMenu::update() {
    engine::Input* input = engine::Input::current();
    if (input && input->backKeyDown()) {
        // The back key closes an open start panel first; a second press leaves the menu.
        if (missionStartPanel && missionStartPanel->IsOpen()) missionStartPanel->Close();
        else BackButton();
    }
    if (buyInfinityPackPanel)
        SetActive(buyInfinityPackPanel, InAppBilling::CanUseSku(buyInfinityPackCard.sku) && QvCallback::IsSupportPay());
    DragStep();
    // Runs after the drag, so the map follows the finger in the same frame; the glide below
    // reaches it one frame later.
    FollowWithMap();
    if (isAutoScrolling) {
        if (scrollToNormalizedPosition) {
            scrollToNormalizedPosition(GetScrollPositionForCurrentDay(), false);
        } else if (glideToWeek_) {
            // Without the 3D scroll the list itself glides to the week.
            const float target = Saga().GetSagaMissionpos(Saga().SessionState().CurWeeklevelIdx).y;
            const float y = ListY();
            // Covers 5% of the remaining way per frame, from 1000 units off first 50, then 47.5,
            // so it slows towards the end; under 1 unit it snaps to the target, as the steps alone
            // would not reach it.
            SetListY(std::fabs(target - y) < 1.0f ? target : y + (target - y) * 0.05f);
            if (std::fabs(target - y) < 1.0f) isAutoScrolling = glideToWeek_ = false;
        }
    }
    switch (GetScroolType()) {
        // The week lies below the view, so the ArrowDown widget shows and the other hides.
        case 2:
            SetActive(autoScrollToMissionButtonUp, true);
            SetActive(autoScrollToMissionButton, false);
            break;
        case 1:
            SetActive(autoScrollToMissionButton, true);
            SetActive(autoScrollToMissionButtonUp, false);
            break;
        default: SetActive(autoScrollToMissionButton, false); SetActive(autoScrollToMissionButtonUp, false);
    }
    if (background) {
        const engine::Bounds b = background->worldBounds();
        // Empty bounds are skipped, which leaves the last heights in the materials.
        if (!b.empty()) {
            background->properties.setFloat("_TopWorldCoordinate", b.max.y);
            background->properties.setFloat("_BottomWorldCoordinate", b.min.y);
            // The overlay gets the background's heights, not its own, so both shaders work over
            // the same span.
            if (overlay) {
                overlay->properties.setFloat("_TopWorldCoordinate", b.max.y);
                overlay->properties.setFloat("_BottomWorldCoordinate", b.min.y);
            }
        }
    }
    if (NettingTip) SetActive(NettingTip, !QvCallback::IsNetting());
}

void SagaMenu::Leave(const std::string& scene) {
    // The first request to leave wins; later ones would start a second scene change. TapCard
    // checks the same flag.
    if (leaving_) return;
    leaving_ = true;
    MenuSceneChange::Load(scene, false);
}

void SagaMenu::BackButton() {
    // Set before the scene change, for the main menu to find when it starts.
    MainMenu::StartWithPlayMenuOpen = true;
    GConfigdata::PlayButtonSound();
    Leave("MainMenu");
}

void SagaMenu::ShopButton() { Leave("Shop"); }

void SagaMenu::onDestroy() {
    // Clears the shared pointer only when it is still this menu, so a newer one that has taken its
    // place keeps it.
    if (instance == this) instance = nullptr;
    Publisher().ForceCloseHisQv(true);
}

void SagaMenu::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<SagaMenu>("SagaMenu")
        .field("missionList", &SagaMenu::missionList)
        .field("missionStartPanel", &SagaMenu::missionStartPanel)
        .field("background", &SagaMenu::background)
        .field("overlay", &SagaMenu::overlay)
        .field("showInitalDelay", &SagaMenu::showInitalDelay)
        .field("timeToShowOver", &SagaMenu::timeToShowOver)
        .field("curveToShowOver", &SagaMenu::curveToShowOver)
        .field("mapWidth", &SagaMenu::mapWidth)
        .field("futureWeekPanel", &SagaMenu::futureWeekPanel)
        .field("futureWeekText", &SagaMenu::futureWeekText)
        .field("futureWeekTextDate", &SagaMenu::futureWeekTextDate)
        .field("camera", &SagaMenu::camera);
}

// --- small pieces

void SagaModeLock::start() {
    // The lock and the child lists are read once, at start; paths that find no child are left out.
    isLocked = MissionsController::IsLocked();
    auto collect = [this](const std::vector<std::string>& paths, std::vector<engine::Object*>& out) {
        out.clear();
        for (const std::string& path : paths)
            if (engine::Object* o = gameObject().findChild(path)) out.push_back(o);
    };
    collect(showWhenLocked, stuffToShowWhenLocked);
    collect(hideWhenLocked, stuffToHideWhenLocked);
}

void SagaModeLock::update() {
    // Applied every frame, which overrides other code that switches these objects. When unlocked,
    // only the first list is hidden; the second is not touched, so its objects keep the state
    // others gave them.
    if (isLocked) {
        for (engine::Object* o : stuffToShowWhenLocked) SetActive(o, true);
        for (engine::Object* o : stuffToHideWhenLocked) SetActive(o, false);
    } else {
        for (engine::Object* o : stuffToShowWhenLocked) SetActive(o, false);
    }
}

void SagaModeLock::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<SagaModeLock>("SagaModeLock")
        .field("showWhenLocked", &SagaModeLock::showWhenLocked)
        .field("hideWhenLocked", &SagaModeLock::hideWhenLocked);
}

void MissionsToPlayAttention::update() {
    // While the mode is locked the text stays as it was and the count is not asked for.
    if (!text || MissionsController::IsLocked()) return;
    text->text = saga_text::Number(Saga().GetNumLevelsHaveNotPlayedButCan());
}

void MissionsToPlayAttention::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MissionsToPlayAttention>("MissionsToPlayAttention")
        .field("text", &MissionsToPlayAttention::text);
}

void MissionMonthBannerText::setText(const std::string& str) {
    if (text) text->text = str;
}

void MissionMonthBannerText::registerComponent() {
    // Registered as "MissionMonthBanner", which differs from the class name; a lookup by name must
    // use this string.
    engine::ComponentRegistry::instance()
        .add<MissionMonthBannerText>("MissionMonthBanner")
        .field("text", &MissionMonthBannerText::text);
}

}  // namespace ardenfall
