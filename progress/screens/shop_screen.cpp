/*
 * Drives the shop screen and the small components around it: the welcome gift, the shopkeeper, the
 * counter scaler and the gem counters of other screens. Shop binds its widgets once, opens the tab
 * requested through static flags, and leaves through hooks the game installs. It runs either as
 * its own scene or laid over a battle, and InBattle decides between the two wherever they differ.
 * Those static flags carry requests across scene loads, so they have to be set before the shop
 * starts and are cleared once used. Counters and animations run on unscaled time or per frame, so
 * a stopped time scale does not freeze them.
 */
#include "progress/screens/shop_screen.h"

#include <cmath>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_inventory.h"
#include "battle/control/in_game_shop.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "progress/gem_controller.h"
#include "progress/screens/loot_box_screen.h"
#include "progress/screens/shop_rules.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"
#include "services/ads/rewarded_video.h"
#include "services/gconfig_data.h"
#include "services/publisher_port.h"
#include "startup/language_test.h"

namespace ardenfall {
namespace {

std::shared_ptr<spdlog::logger> Log() { return engine::logger("store"); }

// Null when the component has no canvas; the callers test for it.
engine::ui::Widget* CanvasRoot(const engine::Component& c) {
    auto* canvas = c.getComponent<engine::ui::CanvasComponent>();
    return canvas ? &canvas->canvas() : nullptr;
}

// Adds the action to the button's list and silently passes over a missing root or button, so
// layouts may leave buttons out. As it appends, binding the same button twice would run the action
// twice.
void OnClick(engine::ui::Widget* root, const char* path, std::function<void()> action) {
    if (auto* button = root ? root->findAs<engine::ui::Button>(path) : nullptr)
        button->onClick.push_back(std::move(action));
}

}  // namespace

// --- shop

void Shop::awake() {
    // The static pointer is set on waking, before start binds the widgets, so code reaching the
    // shop through it may find widget pointers still null.
    instance = this;
    OpenLootBoxScreen::HideShown();
    OpenLootBoxScreen::Listen();
}

void Shop::Bind() {
    // OnClick appends, so a second pass would double each handler. The flag is set after the
    // canvas is found, which lets a call that failed for lack of one be tried again.
    if (bound_) return;
    engine::ui::Widget* root = CanvasRoot(*this);
    if (!root) {
        Log()->error("the shop screen has no canvas");
        return;
    }
    bound_ = true;
    gemsText = root->findAs<engine::ui::Text>("Header/Gems");
    itemMenu = root->find("ItemMenu");
    skinMenu = root->find("SkinMenu");
    chestsMenu = root->find("ChestsMenu");
    gemShop = root->find("GemShop");
    shopButtonLocalized = root->findAs<engine::ui::Button>("Tabs/Items");
    skinButtonLocalized = root->findAs<engine::ui::Button>("Tabs/Skins");
    gemButtonLocalized = root->findAs<engine::ui::Button>("Tabs/Gems");
    chestButtonLocalized = root->findAs<engine::ui::Button>("Tabs/Chests");
    cantAfford = root->find("CantAfford");
    readyButton = root->find("Footer/ReadyButton");
    OnClick(root, "Tabs/Items", [this] { OpenItems(); });
    OnClick(root, "Tabs/Skins", [this] { OpenSkins(); });
    OnClick(root, "Tabs/Gems", [this] { OpenGemshop(); });
    OnClick(root, "Tabs/Chests", [this] { OpenChests(); });
    OnClick(root, "Footer/BackButton", [this] { BackButton(); });
    OnClick(root, "Footer/ReadyButton", [this] { ReadyButton(); });
    OnClick(root, "CantAfford/Close", [this] { CloseCantAfford(); });
    // The gem shop opens on top of another tab, and closing it goes to the items, not to the tab
    // beneath.
    OnClick(root, "GemShop/Close", [this] { OpenItems(); });
    // The skin and chest screens of their own, until they are panels of the shop.
    OnClick(root, "SkinMenu/Open", [this] { Leave(kSkinShopScene); });
    OnClick(root, "ChestsMenu/More", [this] { Leave(kChestMenuScene); });
    OnClick(root, "GemShop/Offers", [this] { Leave("DealPanels"); });
    offersButton_ = root->find("GemShop/Offers");
    OnClick(root, "ChestsMenu/OpenChest", [] {
        // Paid and given at once; the opening shows through the loot-box screen.
        if (!LootBoxData::OpenLootBox()) GConfigdata::PlayErrSound();
    });
    chestCount_ = root->findAs<engine::ui::Text>("ChestsMenu/Count");
}

void Shop::ReviewRecolouring() {
    // Colours change only if the publisher port asks for it. They are written over the scene's own
    // values, with nothing here to put those back, and paths the layout lacks are skipped.
    if (!Publisher().IsNeedReCheckUI()) return;
    engine::ui::Widget* root = CanvasRoot(*this);
    if (!root) return;
    const std::pair<const char*, engine::Color> recolours[] = {
        {"Header/Counter", {0.0f, 0.5372549f, 1.0f, 1.0f}},
        {"Grass", {0.0f, 0.5372549f, 1.0f, 1.0f}},
        {"ItemMenu/OrderFront/Shelf", {0.078431375f, 0.078431375f, 0.078431375f, 1.0f}},
        {"ItemMenu/ChaosFront/Shelf", {0.078431375f, 0.078431375f, 0.078431375f, 1.0f}},
        {"SkinMenu/Open", {0.047058824f, 0.49411765f, 0.93333334f, 1.0f}},
    };
    for (const auto& [path, colour] : recolours)
        if (auto* g = root->findAs<engine::ui::Graphic>(path)) g->color = colour;
}

void Shop::start() {
    // Remembered before anything can navigate away. Over a battle the value is left alone, because
    // back then closes the shop instead of loading a scene.
    if (!InBattle()) openedFrom = store::OpenedFrom(previousLevel ? previousLevel() : "", kScene, openedFrom);
    SetupShop();
    if (hideLoadingScreen) hideLoadingScreen(InBattle());
    ReviewRecolouring();
    if (readyButton)
        readyButton->active = IsBackButtonRedirectingToMap || IsReadyButtonRedirectingToArmoryForEndlessGhouls;
}

void Shop::onEnable() {
    // readyButton is null until Bind has run, so an enable before that does nothing. A later
    // enable picks up redirect flags that changed in the meantime.
    if (readyButton)
        readyButton->active = IsBackButtonRedirectingToMap || IsReadyButtonRedirectingToArmoryForEndlessGhouls;
}

// Bind has to come first, since the steps after it use the widgets it finds.
void Shop::SetupShop() {
    Bind();
    // The offers are a screen of their own: not while the shop lies over a battle.
    if (offersButton_) offersButton_->active = !InBattle();
    SetupTabs();
    SetupGemsText();
    if (readyButton)
        readyButton->active = IsBackButtonRedirectingToMap || IsReadyButtonRedirectingToArmoryForEndlessGhouls;
}

void Shop::SetupTabs() {
    for (engine::ui::Widget* panel : {gemShop, skinMenu, itemMenu, chestsMenu})
        if (panel) panel->active = true;
    // The item panel is left on here on purpose of order: OpenGemshop hides nothing, so a shop
    // opened straight at the gems has the items behind it.
    for (engine::ui::Widget* panel : {gemShop, skinMenu, chestsMenu})
        if (panel) panel->active = false;
    if (shouldOpenGemShop) OpenGemshop();
    else if (shouldOpenSkinShop) OpenSkins();
    else if (shouldOpenChestsShop) OpenChests();
    else OpenItems();
    // Requests serve one visit. All three are cleared, including those that lost to an earlier one
    // in the chain, so a later visit starts at the items again.
    shouldOpenGemShop = shouldOpenSkinShop = shouldOpenChestsShop = false;
}

void Shop::SetupGemsText() {
    // Sets the counter straight to the balance, so it does not count up from zero when the shop
    // opens; update eases later changes.
    gems = ShopPresenter::GemsToDisplay();
    if (gemsText) gemsText->text = std::to_string(store::RoundHalfEven(gems));
}

// Unlike the other tabs it leaves the open panel active and lies over it. UpdateTabs allows for
// this.
void Shop::OpenGemshop() {
    RewardedVideos().ForceCloseHisQv(true);
    if (gemShop) gemShop->active = true;
}

void Shop::OpenSkins() {
    RewardedVideos().ForceCloseHisQv(true);
    if (skinMenu) skinMenu->active = true;
    for (engine::ui::Widget* panel : {gemShop, itemMenu, chestsMenu})
        if (panel) panel->active = false;
}

void Shop::OpenChests() {
    RewardedVideos().ForceCloseHisQv(true);
    if (chestsMenu) chestsMenu->active = true;
    // The odds are written at each opening, so they follow the language in use at that moment.
    if (engine::ui::Widget* odds = chestsMenu ? chestsMenu->find("Odds") : nullptr)
        LootBoxOddsPanel::ShowLootBoxHelp(*odds,
                                          LanguageNameIsChinese(platform::Localizer::global().currentLanguage()));
    for (engine::ui::Widget* panel : {gemShop, itemMenu, skinMenu})
        if (panel) panel->active = false;
}

void Shop::OpenItems() {
    RewardedVideos().ForceCloseHisQv(true);
    if (itemMenu) itemMenu->active = true;
    for (engine::ui::Widget* panel : {gemShop, skinMenu, chestsMenu})
        if (panel) panel->active = false;
    // Comes last, because the forced close at the top would otherwise take away a banner just
    // shown. The items tab is the one tab that takes a banner step.
    BannerStep();
}

void Shop::BannerStep() {
    // Without permission nothing is counted either, so the sequence in BannerOnStep does not
    // advance.
    if (!bannersAllowed || !bannersAllowed()) return;
    const std::string previous = previousLevel ? previousLevel() : "";
    std::int32_t place = 2, delay = 50, mode = 0;
    if (previous == "Game" || previous == "Armory") {
        // The count rises even on steps that show nothing; only visits from a battle or the armory
        // are counted. From other scenes the banner is shown each time with the values set above.
        const std::int32_t n = HaveShowedNum++;
        if (!store::BannerOnStep(n)) return;
        place = 113;
        // HaveShowedNum has already been raised here. For n = 3 it is 4, and 150 * 4 / 7 = 85.7 is
        // cut to 85, giving 385. The delay ranges from 300 to 428.
        delay = 300 + static_cast<std::int32_t>(150.0f * static_cast<float>(HaveShowedNum % 7) / 7.0f);
        mode = 10;
    }
    RewardedVideos().ForceCloseHisQv(true);
    if (showBanner) showBanner(place, delay, mode);
}

// A shop whose object belongs to a scene with another name lies over that scene. Without a scene
// the answer is no.
bool Shop::InBattle() const {
    const engine::Scene* scene = gameObject().scene();
    return scene && scene->name() != kScene;
}

void Shop::UpdateTabs() {
    const bool gemsOpen = gemShop && gemShop->active;
    if (gemButtonLocalized) gemButtonLocalized->interactable = !gemsOpen;
    const std::pair<engine::ui::Button*, engine::ui::Widget*> tabs[] = {
        {shopButtonLocalized, itemMenu}, {skinButtonLocalized, skinMenu}, {chestButtonLocalized, chestsMenu}};
    // The tab of the open panel cannot be tapped. While the gem shop covers it, the other tabs all
    // can be, so the player is able to return to the panel underneath.
    for (auto [button, panel] : tabs)
        if (button) button->interactable = gemsOpen || !panel || !panel->active;
}

void Shop::update() {
    const float target = ShopPresenter::GemsToDisplay();
    // gemVelocity carries the motion from frame to frame. With these values the gap is capped at
    // 400 * 0.5 = 200 gems when the speed is worked out.
    gems = store::SmoothDamp(gems, target, gemVelocity, 0.5f, 400.0f, engine::currentTime().unscaledDeltaTime());
    if (gemsText) gemsText->text = std::to_string(store::RoundHalfEven(gems));
    UpdateTabs();
    if (chestCount_)
        chestCount_->text =
            "Chests: " + std::to_string(ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item::BASIC_LOOT_BOX));
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) BackButton();
}

void Shop::ShowCantAfford() {
    if (cantAfford) cantAfford->active = true;
}

void Shop::CloseCantAfford() {
    GConfigdata::PlayButtonSound();
    if (cantAfford) cantAfford->active = false;
}

// The first departure wins: further taps while the next scene loads are ignored, so two loads
// cannot start from one shop.
void Shop::Leave(const std::string& scene) {
    if (leaving_) return;
    leaving_ = true;
    if (loadScene) loadScene(scene);
    else Log()->warn("no way to leave the shop for {}", scene);
}

void Shop::BackButton() {
    // Back is refused while an opened box is on display, so the player cannot leave in the middle
    // of it. The device's back key comes through here too.
    if (OpenLootBoxScreen::IsShowing()) {
        GConfigdata::PlayErrSound();
        return;
    }
    GConfigdata::PlayButtonSound();
    const std::string previous = previousLevel ? previousLevel() : "";
    // After a side screen the previous level would lead back into that screen, so the remembered
    // origin is used. Opened from "Map", then to "SkinShop" and back, the route gets "Map".
    const store::BackRoute route{IsReadyButtonRedirectingToArmoryForEndlessGhouls, IsBackButtonRedirectingToMap,
                                 InBattle() ? "Game" : kScene,
                                 store::IsStoreSideScreen(previous) ? openedFrom : previous};
    const std::string destination = store::BackDestination(route);
    // Uses up the flag that decided the destination, tested in the same order as in
    // BackDestination; the two must stay in step.
    if (route.endlessGhoulsWon) IsReadyButtonRedirectingToArmoryForEndlessGhouls = false;
    else if (route.redirectToMap) IsBackButtonRedirectingToMap = false;
    previousScene.clear();
    if (!destination.empty()) {
        Leave(destination);
        return;
    }
    // This path does not go through Leave, so it checks and sets the latch itself; a second tap
    // must not close the battle's shop twice.
    if (leaving_) return;
    leaving_ = true;
    // Over a battle: the spell bar shows what was bought, the battle runs again.
    if (HudInventory::Instance) HudInventory::Instance->UpdateInventory();
    // The installed hook takes precedence. Without it, each controller that is showing its shop is
    // told to close it.
    if (closeInGameShop) closeInGameShop();
    else
        for (GameController* gc : world().findObjectsOfType<GameController>())
            if (gc->inGameShop && gc->inGameShop->isShowingShop) gc->inGameShop->CloseShop();
    // Stays the last step, as it removes the object this method runs on.
    engine::Object::destroy(&gameObject());
}

void Shop::ReadyButton() {
    GConfigdata::PlayButtonSound();
    // The armory redirect comes before the map, as it does for the back button. Each branch clears
    // its own flag before leaving.
    if (IsReadyButtonRedirectingToArmoryForEndlessGhouls) {
        IsReadyButtonRedirectingToArmoryForEndlessGhouls = false;
        Leave("Armory");
        return;
    }
    IsBackButtonRedirectingToMap = false;
    Leave("Map");
}

void Shop::onDestroy() {
    RewardedVideos().ForceCloseHisQv(true);
    IsBackButtonRedirectingToMap = false;
    // A new shop may have woken before this one is destroyed; the test keeps the old one from
    // clearing the new one's pointer.
    if (instance == this) instance = nullptr;
}

void Shop::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<Shop>("Shop")
        .method("BackButton", &Shop::BackButton)
        .method("ReadyButton", &Shop::ReadyButton)
        .method("OpenGemshop", &Shop::OpenGemshop)
        .method("OpenItems", &Shop::OpenItems)
        .method("OpenSkins", &Shop::OpenSkins)
        .method("OpenChests", &Shop::OpenChests);
}

// --- welcome

void WelcomeToTheShopMessage::start() {
    // The fade is a sibling of the panel and is looked up from the root. It is searched for only
    // if the panel exists, so a layout without one leaves all these pointers unset.
    engine::ui::Widget* root = CanvasRoot(*this);
    panel = root ? root->find("Welcome") : nullptr;
    if (panel) {
        message = panel->findAs<engine::ui::Text>("Message");
        hereAreSomeGemsMessage = panel->findAs<engine::ui::Text>("Gift");
        okButton = panel->find("OK");
        fade = root->find("WelcomeFade");
        if (auto* ok = dynamic_cast<engine::ui::Button*>(okButton)) ok->onClick.push_back([this] { GiveGems(); });
    }
    auto* prefs = GamePrefs::store();
    // A missing panel is handled like a message already seen: the component disables itself and
    // its update stops. Without a preference store the message counts as not seen.
    if (!panel || (prefs && prefs->getInt(Shop::kSeenWelcomeKey, 0) == 1)) {
        if (panel) panel->active = false;
        if (fade) fade->active = false;
        setEnabled(false);
        return;
    }
    panel->active = true;
    if (fade) fade->active = true;
    if (hereAreSomeGemsMessage) hereAreSomeGemsMessage->active = false;
    if (message) message->active = true;
    state = State::Wait;
}

void WelcomeToTheShopMessage::GiveGems() {
    // One gift per player, whatever is tapped twice before the next frame.
    auto* prefs = GamePrefs::store();
    // given_ covers repeated taps on this object, and the stored mark covers later visits. Without
    // a store given_ is the sole guard.
    if (given_ || (prefs && prefs->getInt(Shop::kSeenWelcomeKey, 0) == 1)) return;
    given_ = true;
    {
        // The payment and the seen mark stay together within the commit's scope. A gift saved
        // without its mark would be paid again on the next visit.
        GamePrefs::OneCommit commit;
        GemController::GiveGems(kGift, "Gems", true);
        Log()->info("welcome gift paid (event {})", welcomeGiftEventId);
        if (prefs) prefs->setInt(Shop::kSeenWelcomeKey, 1);
    }
    if (message) message->active = false;
    if (okButton) okButton->active = false;
    if (fade) fade->active = false;
    // Starts the pop-in that update plays; a negative age means none is running.
    popinAge = 0.0f;
    state = State::ChangeText;
}

// Wait has no exit of its own: GiveGems moves it on. ChangeText resets the timer as it hands over,
// so the gift text stays for four seconds, after which the panel closes and the component turns
// itself off.
void WelcomeToTheShopMessage::Step() {
    switch (state) {
        case State::Wait: break;
        case State::ChangeText:
            if (timeInState > 0.5f) {
                if (hereAreSomeGemsMessage) hereAreSomeGemsMessage->active = true;
                if (message) message->active = false;
                timeInState = 0.0f;
                state = State::Close;
            }
            break;
        case State::Close:
            if (timeInState > 4.0f) {
                if (panel) panel->active = false;
                state = State::Wait;
                setEnabled(false);
            }
            break;
    }
}

void WelcomeToTheShopMessage::fixedUpdate() {}

void WelcomeToTheShopMessage::update() {
    Step();
    const float dt = engine::currentTime().unscaledDeltaTime();
    timeInState += dt;
    if (popinAge >= 0.0f && panel) {
        popinAge += dt;
        // Grows the panel from 0.6 to full size in 0.2 seconds: at 0.1 the scale is 0.6 + 0.2 =
        // 0.8, and the minimum holds it at 1 from then on.
        panel->rect.localScale = {std::min(1.0f, 0.6f + popinAge * 2.0f), std::min(1.0f, 0.6f + popinAge * 2.0f)};
    }
}

void WelcomeToTheShopMessage::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<WelcomeToTheShopMessage>("WelcomeToTheShopMessage")
        .field("welcomeGiftEventId", &WelcomeToTheShopMessage::welcomeGiftEventId)
        .method("GiveGems", &WelcomeToTheShopMessage::GiveGems);
}

// --- shopkeeper

void ShopKeep::start() {
    // The handler captures this object, so onDestroy has to remove it. subscribed_ records that
    // there is something to remove, for a keeper destroyed before it started.
    subscription_ = GemController::GainedGems.add([this] { GainedGems(); }, this);
    subscribed_ = true;
    if (engine::ui::Widget* root = CanvasRoot(*this)) figure_ = root->find("Shopkeeper");
    // The resting height is read once, before the first movement. update writes base plus lift, so
    // the figure does not drift over time.
    if (figure_) baseY_ = figure_->rect.anchoredPosition.y;
    playing = restingAnimation;
}

void ShopKeep::GainedGems() {
    playing = animationToPlayWhenGainingGems;
    // Set, not added: gems gained during a cheer restart its full length.
    left = cheerSeconds;
}

void ShopKeep::update() {
    const float dt = engine::currentTime().unscaledDeltaTime();
    if (left > 0.0f) {
        left -= dt;
        if (left <= 0.0f) playing = restingAnimation;
    }
    if (!figure_) return;
    // The cheer hops; the rest breathes.
    const float t = engine::currentTime().unscaledTime();
    // At rest the figure sways between -2 and +2 around its base. In the cheer the absolute value
    // keeps it at or above the base, up to 14.
    const float lift = playing == restingAnimation ? 2.0f * std::sin(t * 2.0f) : 14.0f * std::abs(std::sin(t * 9.0f));
    figure_->rect.anchoredPosition.y = baseY_ + lift;
}

void ShopKeep::onDestroy() {
    if (subscribed_) GemController::GainedGems.remove(subscription_);
    subscribed_ = false;
}

void ShopKeep::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ShopKeep>("ShopKeep")
        .field("animationToPlayWhenGainingGems", &ShopKeep::animationToPlayWhenGainingGems)
        .field("restingAnimation", &ShopKeep::restingAnimation);
}

// --- counter scaler

void ShopCounterScaler::start() {
    if (engine::ui::Widget* root = CanvasRoot(*this)) target_ = root->find(widget);
    // Must be read before the first Apply, which overwrites x. Apply works from this value, so
    // repeated calls do not add up.
    if (target_) originalX = target_->rect.anchoredPosition.x;
    Apply();
}

// Applied again each frame so the counter follows a change of the screen's shape.
void ShopCounterScaler::update() { Apply(); }

void ShopCounterScaler::Apply() {
    if (!target_) return;
    const engine::Camera* camera = engine::Camera::main();
    // Assumes a 16:9 screen while there is no main camera.
    const float aspect = camera ? camera->aspect() : 16.0f / 9.0f;
    const float s = store::CounterScale(aspect, scalingFactor);
    target_->rect.localScale = {s, s};
    target_->rect.anchoredPosition.x = originalX + store::CounterShiftX(aspect, aspectRatioXOffsetFactor);
}

void ShopCounterScaler::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ShopCounterScaler>("ShopCounterScaler")
        .field("scalingFactor", &ShopCounterScaler::scalingFactor)
        .field("aspectRatioXOffsetFactor", &ShopCounterScaler::aspectRatioXOffsetFactor)
        .field("widget", &ShopCounterScaler::widget);
}

// --- gem counters of other screens

namespace {
engine::ui::Text* TextOf(const engine::Component& c, const std::string& path) {
    engine::ui::Widget* root = CanvasRoot(c);
    return root ? root->findAs<engine::ui::Text>(path) : nullptr;
}
}  // namespace

void GemPanel::LoadShop() { GemShopButton::GoToGemShop(); }

void GemPanel::start() {
    gemText_ = TextOf(*this, widget);
    // Fills in the text at once, so the scene's placeholder does not stay until the next update.
    update();
}

void GemPanel::update() {
    if (gemText_) gemText_->text = std::to_string(store::RoundHalfEven(ShopPresenter::GemsToDisplay()));
}

void GemPanel::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<GemPanel>("GemPanel")
        .field("widget", &GemPanel::widget)
        .method("LoadShop", &GemPanel::LoadShop);
}

void GemsDisplay::start() {
    text_ = TextOf(*this, widget);
    // The saved data is loaded before the balance is read, so the counter starts at the stored
    // amount and does not ease toward it.
    ShopSaveData::Load();
    currentGems = static_cast<float>(GemController::Gems());
    if (text_) text_->text = std::to_string(GemController::Gems());
}

void GemsDisplay::update() {
    const auto balance = static_cast<float>(GemController::Gems());
    if (currentGems != balance) {
        // Covers a tenth of the gap per call, whatever the frame time: from 100 toward 200 it goes
        // 110, 119, 127.1.
        currentGems += (balance - currentGems) * 0.1f;
        // Close enough to count as there: the ease never lands by itself.
        if (std::abs(balance - currentGems) < 0.01f) currentGems = balance;
    }
    if (!text_) return;
    const std::string shown = std::to_string(store::RoundHalfEven(currentGems));
    // The text is written only when the rounded number differs, which leaves the widget untouched
    // while the balance rests.
    if (text_->text != shown) text_->text = shown;
}

void GemsDisplay::registerComponent() {
    engine::ComponentRegistry::instance().add<GemsDisplay>("GemsDisplay").field("widget", &GemsDisplay::widget);
}

void GemShopButton::GoToGemShop() {
    // Set before the load, because the shop reads the flag while it starts. SetupTabs then opens
    // the gem panel and clears it.
    Shop::shouldOpenGemShop = true;
    if (Shop::loadScene) Shop::loadScene(Shop::kScene);
}

void GemShopButton::registerComponent() { engine::ComponentRegistry::instance().add<GemShopButton>("GemShopButton"); }

}  // namespace ardenfall
