#pragma once
// The store screen: the "Shop" scene, and the same screen as the "Shop" template over a
// battle. Four panels (items, skins, chests, gems) behind four tabs, the gem counter, back
// and ready buttons, the not-enough-gems notice, the one-time welcome gift and the
// shopkeeper. Other screens pick the tab it opens with through the static flags. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "progress/shop_entry.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class ItemShop;
class OpenLootBoxScreen;

class Shop : public engine::Component, public ShopEntry {
public:
    static constexpr const char* kScene = "Shop";
    static constexpr const char* kSeenWelcomeKey = "hasSeenShopWelcome";

    static inline Shop* instance = nullptr;
    static inline std::string previousScene;
    static inline std::int32_t HaveShowedNum = 0;

    float gems = 0.0f;
    float gemVelocity = 0.0f;

    engine::ui::Text* gemsText = nullptr;
    engine::ui::Widget* gemShop = nullptr;
    engine::ui::Widget* skinMenu = nullptr;
    engine::ui::Widget* itemMenu = nullptr;
    engine::ui::Widget* chestsMenu = nullptr;
    engine::ui::Button* shopButtonLocalized = nullptr;
    engine::ui::Button* skinButtonLocalized = nullptr;
    engine::ui::Button* gemButtonLocalized = nullptr;
    engine::ui::Button* chestButtonLocalized = nullptr;
    engine::ui::Widget* cantAfford = nullptr;
    engine::ui::Widget* readyButton = nullptr;

    void SetupShop();
    void SetupTabs();
    void SetupGemsText();
    // In a store review the counter, grass, item shelves and skin picker take the review colours.
    void ReviewRecolouring();
    void OpenGemshop();
    void OpenSkins();
    void OpenItems();
    void OpenChests();
    void BackButton();
    void ReadyButton();
    // The not-enough-gems notice (the item shop and the gem cards raise it).
    void ShowCantAfford();
    void CloseCantAfford();
    // Whether the shop lies over a running battle (the template) rather than being its scene.
    bool InBattle() const;

    // --- what the game installs (the screen sits below the front end)
    // Loads a scene through the loading overlay with its minimum time.
    static inline std::function<void(const std::string&)> loadScene;
    // The scene that was active when the last load began (the loading screen's previousLevel).
    static inline std::function<std::string()> previousLevel;
    // Where the shop was opened from, kept while the player visits its side screens.
    static inline std::string openedFrom;
    // Hides the loading overlay once the shop is up (true: the shop lies over a battle).
    static inline std::function<void(bool overBattle)> hideLoadingScreen;
    // A banner advertisement (place, delay in ms, banner mode); unset: none.
    static inline std::function<void(std::int32_t place, std::int32_t delayMs, std::int32_t mode)> showBanner;
    // Whether non-rewarded advertisements may show; unset: no.
    static inline std::function<bool()> bannersAllowed;
    // Closes the shop over a battle: the battle's time and HUD back. Unset: the battle
    // controller's in-game shop.
    static inline std::function<void()> closeInGameShop;
    // Where the skin and chest panels lead while those screens are not part of the shop.
    static constexpr const char* kSkinShopScene = "SkinShop";
    static constexpr const char* kChestMenuScene = "ChestMenu";

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    void Bind();
    void BannerStep();
    void Leave(const std::string& scene);
    void UpdateTabs();
    bool bound_ = false;
    bool leaving_ = false;
    engine::ui::Text* chestCount_ = nullptr;
    engine::ui::Widget* offersButton_ = nullptr;
};

// The one-time welcome: OK gives 40 gems, shows the gift text half a second later and goes
// away four seconds after that.
class WelcomeToTheShopMessage : public engine::Component {
public:
    enum class State { Wait, ChangeText, Close };
    static constexpr std::int32_t kGift = 40;
    // The game-services event the gift reports (a setting of the layout).
    std::string welcomeGiftEventId = "welcome_gift";

    engine::ui::Widget* panel = nullptr;
    engine::ui::Text* message = nullptr;
    engine::ui::Text* hereAreSomeGemsMessage = nullptr;
    engine::ui::Widget* okButton = nullptr;
    engine::ui::Widget* fade = nullptr;
    float timeInState = 0.0f;
    State state = State::Wait;
    // The "Popin" trigger's time (the gift text pops from small to full size).
    float popinAge = -1.0f;

    void GiveGems();

    void start() override;
    void fixedUpdate() override;
    void update() override;
    static void registerComponent();

private:
    void Step();
    bool given_ = false;
};

// The shopkeeper cheers at every gem gain and then rests again.
class ShopKeep : public engine::Component {
public:
    std::string animationToPlayWhenGainingGems = "cheer";
    std::string restingAnimation = "idle";
    float cheerSeconds = 1.2f;
    // What it plays now and for how much longer before the rest comes back.
    std::string playing = "idle";
    float left = 0.0f;

    void GainedGems();
    void start() override;
    void update() override;
    void onDestroy() override;
    static void registerComponent();

private:
    std::uint64_t subscription_ = 0;
    bool subscribed_ = false;
    engine::ui::Widget* figure_ = nullptr;
    float baseY_ = 0.0f;
};

// Keeps a counter in proportion on wide screens.
class ShopCounterScaler : public engine::Component {
public:
    float scalingFactor = 1.0f;
    float aspectRatioXOffsetFactor = 1.0f;
    std::string widget = "Header";
    float originalX = 0.0f;
    void start() override;
    void update() override;
    static void registerComponent();

private:
    void Apply();
    engine::ui::Widget* target_ = nullptr;
};

// Gem counters of other screens and their ways into the gem shop. GemPanel shows the displayed
// count; GemsDisplay eases 10 % of the way to the real balance each frame; both texts are the
// widget named by `widget` in the object's canvas.
class GemPanel : public engine::Component {
public:
    std::string widget = "GemPanel/Gems";
    // Opens the shop on its gem panel.
    void LoadShop();
    void start() override;
    void update() override;
    static void registerComponent();

private:
    engine::ui::Text* gemText_ = nullptr;
};

class GemsDisplay : public engine::Component {
public:
    std::string widget = "GemsDisplay";
    float currentGems = 0.0f;
    void start() override;
    void update() override;
    static void registerComponent();

private:
    engine::ui::Text* text_ = nullptr;
};

class GemShopButton : public engine::Component {
public:
    static void GoToGemShop();
    static void registerComponent();
};

void RegisterStoreScreens();

}  // namespace ardenfall
