/*
 * Runs the chest screen, its two counters and the level reward panel. The widgets are bound once
 * by path; the chest screen and the counters then read the records again every frame, so nobody
 * has to tell them about a change. The level reward panel draws only in start and after a payment.
 * Its claim goes from VideoClaim through the video's answer to SaveSucc, which pays the gems and
 * grows the Tul progress. Answers can outlive the screens: the star video touches records only,
 * and the level claim checks a flag shared with the panel.
 */
#include "progress/screens/chest_menu.h"

#include <algorithm>
#include <cmath>

#include "battle/control/hud/hud.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_bindings.h"
#include "platform/prefs/game_prefs.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/loot_box_data.h"
#include "progress/reward_flight.h"
#include "progress/shop_presenter.h"
#include "services/ads/rewarded_video.h"
#include "services/gconfig_data.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

auto Log() { return engine::logger("progress"); }

std::int32_t ShownChests() { return ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::BASIC_LOOT_BOX); }

// Fills the owner's widget fields by path. A missing canvas or widget is logged and the work goes
// on, so code that uses these fields has to test them for null.
template <class T>
void BindIn(T& owner, const engine::ui::WidgetBindings<T>& bindings, const char* what) {
    auto* canvas = owner.template getComponent<engine::ui::CanvasComponent>();
    if (!canvas) {
        Log()->error("the {} has no canvas", what);
        return;
    }
    for (const auto* lacking : bindings.bind(canvas->canvas(), owner))
        Log()->error("the {} has no {} \"{}\"", what, lacking->kind, lacking->path);
}

// Replaces all earlier handlers, so binding a button twice still gives one action per tap. A null
// button is ignored, which lets callers pass on lookups that found nothing.
void OnClick(engine::ui::Button* b, std::function<void()> f) {
    if (!b) return;
    b->onClick.clear();
    b->onClick.push_back(std::move(f));
}

float StoredTul() {
    auto* prefs = GamePrefs::store();
    const float v = prefs ? prefs->getFloat(LevelRewardPanel::kTulKey, 0.0f) : 0.0f;
    // A stored value outside [0, 1] (or not a number) counts from nothing.
    return std::isfinite(v) && v >= 0.0f && v <= 1.0f ? v : 0.0f;
}

// Saves at once, so a change of progress does not wait for some later save.
void StoreTul(float progress) {
    if (auto* prefs = GamePrefs::store()) {
        prefs->setFloat(LevelRewardPanel::kTulKey, progress);
        (void)prefs->save();
    }
}

// Rounded down so that the text cannot claim a full bar too early: 0.999 shows as 99%.
std::string Percent(float progress) { return std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%"; }

}  // namespace

// --- chest menu ---

void ChestMenu::Bind() {
    if (bound_) return;
    // Set before the canvas is looked up, so binding is tried only once, even when it fails.
    bound_ = true;
    static const engine::ui::WidgetBindings<ChestMenu> bindings{{
        {"ChestMenu/Count", &ChestMenu::lootBoxCount},
        {"ChestMenu/StarChests", &ChestMenu::collectStarChestsPanel},
        {"ChestMenu/StarChests/Count", &ChestMenu::numberOfStars, false},
        {"ChestMenu/OpenButton", &ChestMenu::openNextLootBox},
    }};
    BindIn(*this, bindings, "chest menu");
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) return;
    auto& root = canvas->canvas();
    OnClick(openNextLootBox, [this] { OpenLootBox(); });
    if (engine::ui::Widget* offer = root.find("ChestMenu/ChestOffer"); offer && !offer->children().empty()) {
        // The offer card is the first child of the ChestOffer widget. The pointer is borrowed, as
        // the child stays owned by the widget tree.
        buyChestsPanel = PurchaseGemsCard::FromWidget(offer->children().front().get());
        // The cast gives null when the card's root is not a button, and OnClick then does nothing.
        OnClick(dynamic_cast<engine::ui::Button*>(buyChestsPanel.root), [this] { buyChestsPanel.Purchase(); });
    }
    OnClick(root.findAs<engine::ui::Button>("ChestMenu/StarChests/CollectButton"), [this] { CollectStarChests(); });
    OnClick(root.findAs<engine::ui::Button>("ChestMenu/VideoButton"), [this] { EarnStarsWithAd(); });
    OnClick(root.findAs<engine::ui::Button>("Header/BackButton"), [this] { BackButton(); });
}

void ChestMenu::awake() {
    Bind();
    if (collectStarChestsPanel) collectStarChestsPanel->active = true;
}

void ChestMenu::start() {
    if (buyChestsPanel.root) buyChestsPanel.Init(true);
    // Star chests already earned are collected as the screen opens, without waiting for a tap on
    // the collect button.
    LootBoxData::CollectStarChests();
}

void ChestMenu::update() {
    const std::int32_t shown = ShownChests();
    if (lootBoxCount) lootBoxCount->text = std::to_string(shown);
    if (numberOfStars) numberOfStars->text = std::to_string(LootBoxData::GetNumberOfStarChestsToCollect()) + " x";
    // Follows the same count as the text above, so the button cannot be pressed while 0 is shown.
    if (openNextLootBox) openNextLootBox->interactable = shown > 0;
    if (buyChestsPanel.root) buyChestsPanel.root->active = buyChestsPanel.ShowsAsPackOffer();
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) BackButton();
}

// Both outcomes are heard: the record decides whether a chest opens, and the sound follows its
// answer.
bool ChestMenu::OpenLootBox() {
    const bool opened = LootBoxData::OpenLootBox();
    if (opened) GConfigdata::PlayButtonSound();
    else GConfigdata::PlayErrSound();
    return opened;
}

void ChestMenu::CollectStarChests() { LootBoxData::CollectStarChests(); }

bool ChestMenu::EarnStarsWithAd() {
    GConfigdata::PlayButtonSound();
    // The answer may come after the screen is gone: it touches only the records.
    return RewardedVideos().CreateVideo(
        kStarVideo, 1, 10,
        [](std::int32_t state, std::int32_t rewardnum) {
            // The count reported with the video is what gets paid here, so a count of zero or less
            // ends without a sound or a star.
            if (state != RewardedVideoPort::kWatched || rewardnum <= 0) return;
            GConfigdata::PlayInterfaceSound("ShopBuy");
            LootBoxData::AwardStars(rewardnum);
        },
        0, "", 0);
}

void ChestMenu::BackButton() {
    GConfigdata::PlayButtonSound();
    // The scene change is a hook set from outside; while it is unset the button only makes its
    // sound.
    if (loadScene) loadScene("MainMenu");
}

void ChestMenu::registerComponent() {
    engine::ComponentRegistry::instance().add<ChestMenu>("ChestMenu").field("groupserialid", &ChestMenu::groupserialid);
}

// --- counters ---

void ChestInventoryCount::start() {
    static const engine::ui::WidgetBindings<ChestInventoryCount> bindings{{
        {"ChestCount", &ChestInventoryCount::partToHide},
        {"ChestCount/Text", &ChestInventoryCount::inventory},
    }};
    BindIn(*this, bindings, "chest count");
    // Fills the widgets right away, so the canvas placeholders do not wait for the first update.
    update();
}

void ChestInventoryCount::update() {
    const std::int32_t shown = ShownChests();
    if (partToHide) partToHide->active = shown > 0;
    if (inventory) inventory->text = std::to_string(shown);
}

void ChestInventoryCount::registerComponent() {
    engine::ComponentRegistry::instance().add<ChestInventoryCount>("ChestInventoryCount");
}

void StarsPanel::start() {
    static const engine::ui::WidgetBindings<StarsPanel> bindings{{
        {"Stars/Text", &StarsPanel::currentStars},
        {"Stars/Bar/Fill", &StarsPanel::currentStarsBar},
    }};
    BindIn(*this, bindings, "stars panel");
    update();
}

void StarsPanel::update() {
    const std::int32_t stars = LootBoxData::GetCurrentStars();
    const std::int32_t needed = LootBoxData::ChestUnlockWithStarsAmount();
    if (currentStars) currentStars->text = std::to_string(stars) + "/" + std::to_string(needed);
    // A needed amount of 0 gives an empty bar instead of a division by zero; 3 stars of 10 fill it
    // to 0.3.
    if (currentStarsBar)
        currentStarsBar->fillAmount = needed > 0 ? static_cast<float>(stars) / static_cast<float>(needed) : 0.0f;
}

void StarsPanel::registerComponent() { engine::ComponentRegistry::instance().add<StarsPanel>("StarsPanel"); }

// --- level reward panel ---

void LevelRewardPanel::Bind() {
    if (bound_) return;
    bound_ = true;
    // btngo and blackbtn are bound to the same ClaimButton path, so hiding one hides the button
    // that the other makes tappable.
    static const engine::ui::WidgetBindings<LevelRewardPanel> bindings{{
        {"LevelReward/Title", &LevelRewardPanel::title},
        {"LevelReward/Tip", &LevelRewardPanel::tip},
        {"LevelReward/Progress", &LevelRewardPanel::processvalue},
        {"LevelReward/Gems", &LevelRewardPanel::Gemtext},
        {"LevelReward/ClaimButton", &LevelRewardPanel::btngo},
        {"LevelReward/Bar/Fill", &LevelRewardPanel::processimag},
        {"LevelReward/ClaimButton", &LevelRewardPanel::blackbtn},
    }};
    BindIn(*this, bindings, "level reward panel");
    OnClick(blackbtn, [this] { VideoClaim(); });
}

void LevelRewardPanel::awake() {
    if (Hud::Instance) Hud::Instance->levelRewardPanel = this;
}

void LevelRewardPanel::onEnable() {
    Bind();
    // Undoes the lock that VideoClaim sets, in case the panel was switched off while a video was
    // still out.
    if (blackbtn) blackbtn->interactable = true;
}

void LevelRewardPanel::start() {
    Bind();
    if (LangSpecial::IsChinese()) {
        if (title) title->text = "召唤图尔骑士";
        if (tip) tip->text = "召唤\n+17%";
    } else {
        if (title) title->text = "Summon Tul";
        if (tip) tip->text = "Summon\n+17% ";
    }
    float progress = StoredTul();
    // StoredTul gives at most 1, so this is a full bar left in the store. The item is given and 0
    // is stored below, or the next start would give it again.
    if (progress >= 1.0f) {
        InventoryController::GiveItem(Item::SUMMON_TUL, 1, true);
        progress = 0.0f;
    }
    StoreTul(progress);
    if (clearTulProgress) clearTulProgress();
    if (processvalue) processvalue->text = Percent(progress);
    if (processimag) processimag->fillAmount = progress;
    if (Gemtext) Gemtext->text = std::to_string(rewardGems ? rewardGems() : 0);
    if (btngo) btngo->active = true;
}

bool LevelRewardPanel::VideoClaim() {
    // Read once and carried into the callback: the player is paid the amount valid at the tap,
    // even if rewardGems answers differently after the video.
    const std::int32_t gems = rewardGems ? rewardGems() : 0;
    if (gems <= 0) {
        GConfigdata::PlayErrSound();
        return false;
    }
    GConfigdata::PlayButtonSound();
    // Locked before the request, not after it: an answer that came during the call would unlock
    // the button first, and a later lock would then stay.
    if (blackbtn) blackbtn->interactable = false;
    // The panel may be gone when the video ends: the answer finds it through a weak token.
    auto alive = std::make_shared<bool>(true);
    // Panel and callback share this flag; onDestroy sets it to false, and the callback reads it
    // before it touches any member.
    alive_ = alive;
    const bool asked = RewardedVideos().CreateVideo(
        kClaimVideo, 1, 10,
        [this, alive, gems](std::int32_t state, std::int32_t) {
            if (!*alive) {
                // The gems are the player's even when the panel closed during the video.
                if (state > 0) GemController::GiveGems(gems, "Purchase Gems", false);
                // The rest of the callback uses members of the panel and must not run once it is
                // destroyed. On this path the Tul progress does not grow.
                return;
            }
            if (blackbtn) blackbtn->interactable = true;
            if (state > 0) SaveSucc(gems);
        },
        0, "", 0);
    // Without a video there is no answer to unlock the button, so it is done here.
    if (!asked && blackbtn) blackbtn->interactable = true;
    return asked;
}

void LevelRewardPanel::onDestroy() {
    if (alive_) *alive_ = false;
    // The Hud may already point to a newer panel; only a pointer to this one is cleared.
    if (Hud::Instance && Hud::Instance->levelRewardPanel == this) Hud::Instance->levelRewardPanel = nullptr;
}

void LevelRewardPanel::SaveSucc(std::int32_t gems) {
    if (gems <= 0) return;
    bool given = false;
    // With 0.85 stored the sum of 1.02 is cut to 1, which gives the item below and stores 0.
    float progress = std::min(StoredTul() + kStep, 1.0f);
    {
        // The block groups the gems, the item and the new progress in one commit and ends it
        // before the widgets are drawn.
        GamePrefs::OneCommit together;
        // Given with its flight: the shown count rises as the gems land, not twice.
        GemController::GiveGems(gems, "Purchase Gems", true);
        if (progress >= 1.0f) {
            InventoryController::GiveItem(Item::SUMMON_TUL, 1, true);
            progress = 0.0f;
            given = true;
        }
        StoreTul(progress);
    }
    if (processvalue) processvalue->text = Percent(progress);
    if (processimag) processimag->fillAmount = given ? 0.0f : progress;
    if (Gemtext) Gemtext->text = std::to_string(gems);
    // Takes the claim button away after payment, so the same level's gems cannot be claimed again
    // from this panel; start shows it again.
    if (btngo) btngo->active = false;
}

void LevelRewardPanel::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<LevelRewardPanel>("LevelRewardPanel")
        .field("groupserialid", &LevelRewardPanel::groupserialid);
}

void RegisterChestComponents() {
    ChestMenu::registerComponent();
    ChestInventoryCount::registerComponent();
    StarsPanel::registerComponent();
    LevelRewardPanel::registerComponent();
}

}  // namespace ardenfall
