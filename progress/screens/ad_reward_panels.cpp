/*
 * Pays gems, items and a skin for watched videos, and keeps the one saved window that two panels
 * share. The hour gift and the gem shop element read the same three preference keys, so a step
 * taken in one also moves the other on and starts its cool-down. A claim has two halves:
 * WatchAdToEarnGems checks the step and the cool-down and asks for a video, then PurchaseSucc, run
 * from the video's callback, reads the step afresh, pays it, advances the record and saves.
 * Windows restart when a panel starts or draws, not by a timer. The star and level-gem videos
 * stand outside the window and use no step.
 */
#include "progress/screens/ad_reward_panels.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/loot_box_data.h"
#include "progress/screens/shop_rules.h"
#include "progress/skin_shop_controller.h"
#include "services/ads/rewarded_video.h"
#include "services/gconfig_data.h"
#include "startup/language_test.h"

namespace ardenfall {
namespace {

std::shared_ptr<spdlog::logger> Log() { return engine::logger("store"); }

bool Chinese() { return LanguageNameIsChinese(platform::Localizer::global().currentLanguage()); }

std::string Translated(const std::string& term) { return platform::Localizer::global().translate(term, term); }

// Saturates instead of wrapping when 64-bit seconds go into a 32-bit preference or text: a
// difference of 3000000000 becomes 2147483647, not a negative number.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// A random spell of the common list, or a hero of the first six (the pouncer twice).
Item CommonDraw() {
    // The list must hold at least one entry: Draw answers 0 for a count of 0, and the answer is
    // used as an index at once.
    return InventoryController::CommonItem[AdWatchWindow::Draw(InventoryController::CommonItem.size())];
}
// HeroItem must hold at least six entries; later ones are out of reach of this draw.
Item HeroDraw() { return InventoryController::HeroItem[AdWatchWindow::Draw(6)]; }

}  // namespace

// --- window

std::int64_t AdWatchWindow::Now() {
    if (now) return now();
    return engine::localNow().secondsSinceEpoch();
}

// Gives an index from 0 to count - 1, from the installed `draw` when there is one, else from a
// generator of its own. A count of zero or less gives 0 without asking either.
std::int32_t AdWatchWindow::Draw(std::int32_t count) {
    if (count <= 0) return 0;
    // An installed draw may answer anything; the clamp keeps it a valid index, so 9 for a count of
    // 6 becomes 5.
    if (draw) return std::clamp(draw(count), 0, count - 1);
    // Seeded once, at the first draw that gets here, with the clock of that moment; later draws
    // continue the same sequence.
    static engine::Random random(static_cast<std::uint32_t>(Now()));
    return random.range(0, count);
}

// Without a preference store the start reads as 0, which the real clock sees as a window long run
// out.
std::int64_t AdWatchWindow::Start() {
    auto* prefs = GamePrefs::store();
    return prefs ? prefs->getInt(kStartKey, 0) : 0;
}

std::int32_t AdWatchWindow::Id() {
    auto* prefs = GamePrefs::store();
    return prefs ? prefs->getInt(kIdKey, 0) : 0;
}

std::int64_t AdWatchWindow::Watched() {
    auto* prefs = GamePrefs::store();
    return prefs ? prefs->getInt(kWatchedKey, 0) : 0;
}

// Begins a new round in the store's memory only; the caller follows with Save. Zeroing the last
// reward time also ends a running cool-down, since 0 plus the cool-down lies far behind the clock.
void AdWatchWindow::Restart(std::int64_t start) {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setInt(kStartKey, Clamp32(start));
    prefs->setInt(kIdKey, 0);
    prefs->setInt(kWatchedKey, 0);
}

// The id has no upper limit here. Both PurchaseSucc methods refuse ids above 5 before they call
// this, so it comes to rest at 6 until the next Restart.
void AdWatchWindow::StepTaken(std::int64_t at) {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setInt(kIdKey, Id() + 1);
    prefs->setInt(kWatchedKey, Clamp32(at));
}

void AdWatchWindow::Save() {
    if (!GamePrefs::store()) return;
    if (auto saved = GamePrefs::saveAll(); !saved.ok()) Log()->warn("saving the ad window failed: {}", saved.error());
}

// Goes back to the engine's clock and random source. The saved window and the generator inside
// Draw stay as they are.
void AdWatchWindow::Reset() {
    now = nullptr;
    draw = nullptr;
}

// --- hour gift

void HourVideo::StoreAdWatchTime() {
    // The clock is read once, so that the age tested and the new start belong to the same moment.
    const std::int64_t t = AdWatchWindow::Now();
    // The limit itself still belongs to the old window: at 43200 s nothing happens, at 43201 s it
    // restarts.
    if (t - AdWatchWindow::Start() > std::int64_t{maxinterval} * 3600) AdWatchWindow::Restart(t);
    AdWatchWindow::Save();
}

// Counts from the start of the window, not from the last video.
std::int32_t HourVideo::GetSecondsSince5AdsAgo() { return Clamp32(AdWatchWindow::Now() - AdWatchWindow::Start()); }

std::string HourVideo::FormatTime(std::int32_t seconds, bool needsecond) {
    return store::FormatHours(seconds, needsecond);
}

std::int32_t HourVideo::GetRemainedSeconds() {
    // With a reward at 1000 and the clock at 1030 this gives 1000 + 85 - 1030 = 55; from 1085 on
    // it stays at 0.
    return Clamp32(std::max<std::int64_t>(AdWatchWindow::Watched() + kCoolDown - AdWatchWindow::Now(), 0));
}

// Not a pure read: a window older than 12 h is restarted and saved on the way. Up to 8 h the saved
// id is the current step; after that, or once all six steps are taken, the panel waits for the
// restart.
HourVideo::Display HourVideo::ComputeDisplay(bool chinese) {
    Display d;
    std::int64_t e = AdWatchWindow::Now() - AdWatchWindow::Start();
    bool running = true;
    if (e > std::int64_t{maxinterval} * 3600) {
        StoreAdWatchTime();
        // The age is measured again because the restart moved the start; the old value would make
        // the remaining time negative.
        e = AdWatchWindow::Now() - AdWatchWindow::Start();
        d.currentStep = 0;
    } else if (e > std::int64_t{expireinterval} * 3600 || AdWatchWindow::Id() > maxid) {
        // Taking the sixth step early leads here too: the id is then 6, above maxid, even if the
        // window is only an hour old.
        d.currentStep = kWaitingStep;
        running = false;
    } else {
        d.currentStep = AdWatchWindow::Id();
    }
    // The two texts count to different ends. At an age of 10000 s the gift still runs for 28800 -
    // 10000 = 18800 s; at 30000 s it waits 43200 - 30000 = 13200 s for the next window.
    if (running)
        d.windowText = std::string(chinese ? "限时礼物,离失效还剩：" : "Hour Gift,Remain:") +
                       FormatTime(Clamp32(std::int64_t{expireinterval} * 3600 - e), true);
    else
        d.windowText = std::string(chinese ? "限时礼物,下次生效时间：" : "Hour Gift,Next Time:") +
                       FormatTime(Clamp32(std::int64_t{maxinterval} * 3600 - e), true);
    d.coolDown = GetRemainedSeconds();
    return d;
}

// Steps 0 to 2 pay gems and get an empty text here; ShowDisplay asks only from step 3 on.
std::string HourVideo::StepLabel(std::int32_t step, bool chinese) {
    switch (step) {
        case 3: return chinese ? "魔法 X1" : "Spell X1";
        case 4: return chinese ? "召唤英雄 X1" : "Summon Hero X1";
        case 5: return chinese ? "箭雨 X1" : "Rodurivu Rain X1";
        default: return "";
    }
}

std::int32_t HourVideo::GetGems(std::int32_t watchid) {
    switch (watchid) {
        case 0: return 20;
        case 1:
        case 2: return 40;
        default: return 0;
    }
}

bool HourVideo::IsPurchasedSkin() {
    return SkinShopController::Instance().IsPurchased(UnitType::ARCHER, "archerUndead");
}

bool HourVideo::WatchAdToEarnGems(std::int32_t watchid) {
    // A window that only waits for its restart offers nothing, whatever its id says.
    const Display shown = ComputeDisplay(false);
    // ComputeDisplay has to run before this test, as it may restart the window and so set the id
    // back to 0. The waiting step is tested by itself because after 8 h the record can still hold
    // a payable id, such as 2.
    if (watchid != AdWatchWindow::Id() || GetRemainedSeconds() > 0 || watchid > maxid ||
        shown.currentStep == kWaitingStep || RewardedVideos().IsVideoPending()) {
        GConfigdata::PlayErrSound();
        return false;
    }
    GConfigdata::PlayInterfaceSound("ShopBuy");
    // The callback captures nothing and PurchaseSucc is static, so the answer can arrive after
    // this component is gone.
    const bool asked = RewardedVideos().CreateVideo(
        kShowId, 1, 10,
        [](std::int32_t state, std::int32_t) {
            if (state == RewardedVideoPort::kWatched) PurchaseSucc();
        },
        0, "", 0);
    // A request that was turned down has no video to wait for, so the player hears it at once.
    if (!asked) GConfigdata::PlayErrSound();
    return asked;
}

void HourVideo::PurchaseSucc() {
    // The step is read now, not carried over from the tap: if the record moved on during the
    // video, the step it holds at this moment is paid.
    const std::int32_t step = AdWatchWindow::Id();
    Log()->info("hourvideo PurchaseSucc  GetAdWatchId={}", step);
    if (step > maxid) return;
    // Lives until the function returns, so the reward, the new id and the cool-down time belong to
    // one commit. Split apart, a crash after the reward could leave the same step payable again.
    GamePrefs::OneCommit commit;
    switch (step) {
        case 0:
        case 1:
        case 2: GemController::GiveGems(GetGems(step), "Purchase Gems", true); break;
        case 3: InventoryController::GiveItem(CommonDraw(), 1, true); break;
        case 4: InventoryController::GiveItem(HeroDraw(), 1, true); break;
        // Step 5 arrives here; higher ids have returned above.
        default: InventoryController::GiveItem(Item::RODURIVU_RAIN, 1, true); break;
    }
    AdWatchWindow::StepTaken(AdWatchWindow::Now());
    AdWatchWindow::Save();
}

void HourVideo::Bind() {
    if (bound_) return;
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    engine::ui::Widget* root = canvas ? &canvas->canvas() : nullptr;
    // Leaves bound_ unset, so ShowDisplay tries again next frame while there is no canvas. Once a
    // canvas is found the flag is set, and a missing panel is not looked for again.
    if (!root) return;
    bound_ = true;
    engine::ui::Widget* panel = root->find("GemShop/HourGift");
    if (!panel) return;
    watchAdText = panel->findAs<engine::ui::Text>("WindowText");
    for (std::int32_t i = 0; i <= maxid; ++i) {
        const std::string step = "Step" + std::to_string(i);
        // The step's face is what dims: the button itself keeps its own tints.
        auto* image = panel->findAs<engine::ui::Image>(step + "/Face");
        if (!image) image = panel->findAs<engine::ui::Image>(step);
        // Null is stored as well when a step has no image: the three lists must stay the same
        // length, because their index is the step number.
        ClickBtnList.push_back(image);
        // Kept before any dimming, as the colour that ShowDisplay scales from.
        faces_.push_back(image ? image->color : engine::Color{1, 1, 1, 1});
        AmountTextList.push_back(panel->findAs<engine::ui::Text>(step + "/Amount"));
        // The handler is added to those already there, so Bind must get here only once; a second
        // pass would ask for two videos per tap.
        if (auto* button = panel->findAs<engine::ui::Button>(step))
            button->onClick.push_back([this, i] { WatchAdToEarnGems(i); });
    }
}

void HourVideo::awake() { groupserialid = -1; }

void HourVideo::onEnable() {
    groupserialid = -1;
    StoreAdWatchTime();
}

void HourVideo::start() {
    groupserialid = -1;
    Bind();
    StoreAdWatchTime();
    ShowDisplay();
}

void HourVideo::update() { ShowDisplay(); }

void HourVideo::ShowDisplay() {
    Bind();
    const bool chinese = Chinese();
    const Display d = ComputeDisplay(chinese);
    if (watchAdText) watchAdText->text = d.windowText;
    for (std::size_t i = 0; i < ClickBtnList.size(); ++i) {
        engine::ui::Image* button = ClickBtnList[i];
        if (!button) continue;
        // The waiting step is 6 and the indices end at 5, so while the panel waits no step matches
        // and all are dimmed.
        const bool current = static_cast<std::int32_t>(i) == d.currentStep;
        // The listed image is either the step itself or its Face child, while the timer text is
        // looked up below the step, so a face goes up to its parent first.
        engine::ui::Widget* step = button->parent() && button->name == "Face" ? button->parent() : button;
        auto* timer = step->findAs<engine::ui::Text>("Timer");
        const engine::Color face = i < faces_.size() ? faces_[i] : engine::Color{1, 1, 1, 1};
        if (current && d.coolDown < 1) {
            button->color = face;
            if (timer) timer->text.clear();
        } else {
            // Scaled from the saved colour, not from the one now shown: this runs every frame, and
            // scaling the shown colour would fade it to black. A red of 0.5 becomes 0.1.
            button->color = engine::Color{face.r * 0.2f, face.g * 0.2f, face.b * 0.2f, face.a * 0.8f};
            // Only the current step counts down; the others are blanked so that no old time stays
            // behind.
            if (timer) timer->text = current ? FormatTime(d.coolDown, true) : "";
        }
    }
    // The first three amounts belong to the gem steps and keep the text they have on the canvas.
    for (std::size_t i = 3; i < AmountTextList.size(); ++i)
        if (AmountTextList[i]) AmountTextList[i]->text = StepLabel(static_cast<std::int32_t>(i), chinese);
}

void HourVideo::registerComponent() { engine::ComponentRegistry::instance().add<HourVideo>("HourVideo"); }

// --- gem shop element

void GemShop::KeepWindow() {
    const std::int64_t t = AdWatchWindow::Now();
    // Saved only when it restarts: this runs every frame.
    if (t - AdWatchWindow::Start() <= 86400) return;
    // The new window starts 720 s in the past, so the next restart is due after 85680 s, not a
    // full day. For the hour gift, 12 minutes of its 8 h are then already used.
    AdWatchWindow::Restart(t - 720);
    AdWatchWindow::Save();
}

std::int32_t GemShop::GetRemainedSeconds() {
    // Same record as the hour gift but a longer wait: 85 s after a reward the hour gift is open
    // again, while this element still has 215 s to go.
    return Clamp32(std::max<std::int64_t>(AdWatchWindow::Watched() + kCoolDown - AdWatchWindow::Now(), 0));
}

std::string GemShop::FormatTime(std::int32_t seconds) { return store::FormatMinutes(seconds); }

std::string GemShop::Text() {
    // Read once, so the choice of text and the time printed in it agree.
    const std::int32_t r = GetRemainedSeconds();
    if (r <= 0) return Translated("Watch An Ad To Earn Gems");
    return Translated("Next ad available in") + " " + FormatTime(r);
}

bool GemShop::WatchAdToEarnGems(std::int32_t watchid) {
    // Refuses without a sound. The hour gift's 8 h limit has no part in this check, so a step
    // stays open for as long as the window lasts.
    if (GetRemainedSeconds() > 0 || watchid != AdWatchWindow::Id() || AdWatchWindow::Id() > maxid) return false;
    RewardedVideos().ForceCloseHisQv(true);
    return RewardedVideos().CreateVideo(
        kShowId, 1, 10,
        [](std::int32_t state, std::int32_t) {
            if (state == RewardedVideoPort::kWatched) PurchaseSucc();
        },
        0, "", 0);
}

void GemShop::PurchaseSucc() {
    const std::int32_t step = AdWatchWindow::Id();
    if (step > maxid) return;
    GConfigdata::PlayInterfaceSound("ShopBuy");
    GamePrefs::OneCommit commit;
    switch (step) {
        case 0:
        case 1:
        // Pays 10, 20 and 30 gems for steps 0, 1 and 2, on a scale of its own apart from
        // HourVideo::GetGems.
        case 2: GemController::GiveGems(10 * step + 10, "Purchase Gems", true); break;
        case 3: InventoryController::GiveItem(CommonDraw(), 1, true); break;
        case 4: InventoryController::GiveItem(HeroDraw(), 1, true); break;
        default: SkinShopController::Instance().Purchase(UnitType::ARCHER, kFreeSkin, true); break;
    }
    AdWatchWindow::StepTaken(AdWatchWindow::Now());
    AdWatchWindow::Save();
}

void GemShop::start() {
    groupserialid = -1;
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) {
        watchAdText = canvas->canvas().findAs<engine::ui::Text>("GemShop/WatchAd/Label");
        watchButton = canvas->canvas().findAs<engine::ui::Button>("GemShop/WatchAd");
        // The id is read at the tap, not when the handler is made, so the button follows the
        // record as steps are taken.
        if (watchButton) watchButton->onClick.push_back([this] { WatchAdToEarnGems(AdWatchWindow::Id()); });
    }
    KeepWindow();
}

void GemShop::update() {
    KeepWindow();
    if (watchAdText) watchAdText->text = Text();
}

void GemShop::registerComponent() { engine::ComponentRegistry::instance().add<GemShop>("GemShopAd"); }

// --- chest menu star, doubled level gems

bool VideoRewards::EarnStarWithAd() {
    if (RewardedVideos().IsVideoPending()) return false;
    GConfigdata::PlayButtonSound();
    return RewardedVideos().CreateVideo(
        kStarShowId, 1, 10,
        [](std::int32_t state, std::int32_t) {
            if (state != RewardedVideoPort::kWatched) return;
            GConfigdata::PlayInterfaceSound("ShopBuy");
            // The star asked for, whatever count the network reports back.
            LootBoxData::AwardStars(1);
        },
        0, "", 0);
}

bool VideoRewards::VideoClaim(std::int32_t gems, std::function<void(bool)> done) {
    // `done` is not called on this refusal; the false result is the only answer the caller gets.
    if (gems <= 0 || RewardedVideos().IsVideoPending()) {
        GConfigdata::PlayErrSound();
        return false;
    }
    GConfigdata::PlayButtonSound();
    return RewardedVideos().CreateVideo(
        kLevelGemsShowId, 1, 10,
        [gems, done = std::move(done)](std::int32_t state, std::int32_t) {
            const bool watched = state == RewardedVideoPort::kWatched;
            // Paid before `done` runs, so that the caller's code already sees the new balance and
            // progress.
            if (watched) DoubleLevelGems(gems);
            if (done) done(watched);
        },
        0, "", 0);
}

// A level without gems changes nothing and returns 0, whatever progress is stored.
float VideoRewards::DoubleLevelGems(std::int32_t gems) {
    if (gems <= 0) return 0.0f;
    auto* prefs = GamePrefs::store();
    GamePrefs::OneCommit commit;
    // With the flight the display follows the gems as they land: it is raised once.
    GemController::GiveGems(gems, "Purchase Gems", true);
    // Six videos fill the bar: five make 0.85, and the sixth would make 1.02 and is cut to 1. The
    // item is then given and the count starts from 0, with the excess dropped.
    float progress = std::min((prefs ? prefs->getFloat(kTulProgressKey, 0.0f) : 0.0f) + kTulStep, 1.0f);
    if (progress >= 1.0f) {
        InventoryController::GiveItem(Item::SUMMON_TUL, 1, true);
        progress = 0.0f;
    }
    if (prefs) prefs->setFloat(kTulProgressKey, progress);
    return progress;
}

}  // namespace ardenfall
