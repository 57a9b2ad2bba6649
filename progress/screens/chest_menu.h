#pragma once
// The components around chests and level rewards: the chest menu (open a chest, collect the
// star chests, a star for a rewarded video), the count of chests owned, the stars toward the
// next star chest, and the level reward panel of the win screen, where a rewarded video pays
// the level's gems once more and advances the "Summon Tul" progress ("tulpro"). Each binds
// its widgets in its object's canvas. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "progress/screens/item_shop.h"

namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class ChestMenu : public engine::Component {
public:
    static constexpr const char* kScene = "ChestMenu";
    static constexpr std::int32_t kStarVideo = 96;

    engine::ui::Text* lootBoxCount = nullptr;
    engine::ui::Widget* collectStarChestsPanel = nullptr;
    engine::ui::Text* numberOfStars = nullptr;
    engine::ui::Button* openNextLootBox = nullptr;
    // The paid chest offer ("ChestMenu/ChestOffer/<product code>").
    PurchaseGemsCard buyChestsPanel;
    std::int32_t groupserialid = -1;

    void awake() override;
    void start() override;
    void update() override;

    // True when a chest was opened.
    bool OpenLootBox();
    void CollectStarChests();
    // True when the video was asked for.
    bool EarnStarsWithAd();
    void BackButton();

    // Loads a scene through the loading screen; installed by the game.
    static inline std::function<void(const std::string&)> loadScene;

    static void registerComponent();

private:
    void Bind();
    bool bound_ = false;
};

class ChestInventoryCount : public engine::Component {
public:
    engine::ui::Widget* partToHide = nullptr;
    engine::ui::Text* inventory = nullptr;

    void start() override;
    void update() override;
    static void registerComponent();
};

class StarsPanel : public engine::Component {
public:
    engine::ui::Text* currentStars = nullptr;
    engine::ui::Image* currentStarsBar = nullptr;

    void start() override;
    void update() override;
    static void registerComponent();
};

class LevelRewardPanel : public engine::Component {
public:
    static constexpr const char* kTulKey = "tulpro";
    static constexpr std::int32_t kClaimVideo = 183;
    static constexpr float kStep = 0.17f;

    engine::ui::Text* title = nullptr;
    engine::ui::Text* tip = nullptr;
    engine::ui::Text* processvalue = nullptr;
    engine::ui::Text* Gemtext = nullptr;
    engine::ui::Widget* btngo = nullptr;
    engine::ui::Image* processimag = nullptr;
    engine::ui::Button* blackbtn = nullptr;
    std::int32_t groupserialid = -1;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

    // The claim button; true when a video was asked for.
    bool VideoClaim();
    // After a watched video: the gems once more, and a step of the Summon Tul progress.
    void SaveSucc(std::int32_t gems);
    // The battle's reward values; the battle installs them (a panel outside a battle reads 0).
    static inline std::function<std::int32_t()> rewardGems;
    static inline std::function<void()> clearTulProgress;

    static void registerComponent();

private:
    void Bind();
    bool bound_ = false;
    std::shared_ptr<bool> alive_;
};

void RegisterChestComponents();

}  // namespace ardenfall
