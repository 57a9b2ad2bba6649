#pragma once
// The skin shop: a standing preview of six unit kinds and of the statue, each in its current
// skin; choosing one lists the kind's skins as cards by price; a card opens the selected-skin
// panel with its title, bonus lines, the parts the skin changes, and a buy or an equip
// button. A unit showcase plays beside it. Ownership, prices and the current skins belong
// to SkinShopController; this screen reads them and calls its purchase and equip. Main
// thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "progress/screens/item_shop.h"
#include "startup/cache/asset_cache.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class BaseAnimation;
class SkeletonGraphic;
class Skin;
class SkinShop;

// A figure in the world wearing a kind's skin, looping the kind's stand.
class UnitSkinDisplay : public engine::Component {
public:
    SkeletonGraphic* skeleton = nullptr;
    engine::Object* selectedStar = nullptr;
    UnitType unitType = UnitType::NONE;

    void Init(Skin* skin);
    void SetSelected(bool selected);
    // The draw of the stand's start in [0, 1); unset: the engine's random source.
    static inline std::function<float()> draw;

    static void registerComponent();
};

// The statue in its skin: a picture of the skin's statue, not a working one.
class StatueSkinDisplay : public engine::Component {
public:
    UnitType unitType = UnitType::STATUE;
    engine::Object* selectedStar = nullptr;
    engine::Object* statueParent = nullptr;
    engine::Object* currentStatue = nullptr;
    // Shown while the skin has no statue template (the level's own statue).
    engine::Object* plainStatue = nullptr;
    Skin* _currentStatueSkin = nullptr;

    void Setup(Skin* statueSkin);
    void SetSelected(bool selected);

    static void registerComponent();
};

struct SkinCard {
    engine::ui::Button* button = nullptr;
    engine::ui::Image* skinImage = nullptr;
    engine::ui::Image* glow = nullptr;
    engine::ui::Widget* checkBox = nullptr;
    engine::ui::Widget* costDisplay = nullptr;
    engine::ui::Text* gemCost = nullptr;
    engine::ui::Text* name = nullptr;
    Skin* skin = nullptr;
};

struct SelectedSkinPanel {
    engine::ui::Widget* root = nullptr;
    engine::ui::Text* title = nullptr;
    std::vector<engine::ui::Text*> descriptionRows;
    engine::ui::Widget* displayTransform = nullptr;
    engine::ui::Widget* statueDisplayPanel = nullptr;
    engine::ui::Text* statueBonusText = nullptr;
    engine::ui::Button* equipButton = nullptr;
    engine::ui::Button* buyButton = nullptr;
    engine::ui::Widget* costDisplay = nullptr;
    engine::ui::Text* costText = nullptr;
    engine::ui::Widget* noEquipDuringActiveGame = nullptr;
    engine::ui::Widget* equippedPanel = nullptr;
    SkeletonGraphic* displayItemSkeleton = nullptr;
    SkeletonGraphic* displayItemGiantSkeleton = nullptr;
    Skin* selectedSkin = nullptr;
    UnitType selectedUnit = UnitType::NONE;
    SkinShop* skinShop = nullptr;

    void SelectSkin(Skin* skin);
    // True when the preview was skipped (no preview skeletons).
    bool SetupUnitDisplay(Skin* skin);
    void Equip();
    void Buy();
};

class SkinShop : public engine::Component {
public:
    static constexpr const char* kScene = "SkinShop";
    static constexpr std::array<UnitType, 6> units = {UnitType::MINER,    UnitType::ZAZEVOVARO, UnitType::ARCHER,
                                                      UnitType::RARUZEZE, UnitType::DORURURU,   UnitType::GIANT};
    static constexpr std::size_t kCards = 8;
    static constexpr std::size_t kDescriptionRows = 6;

    UnitType selectedUnitToSkin = UnitType::ZAZEVOVARO;
    std::map<UnitType, UnitSkinDisplay*> unitsToDisplays;
    std::vector<UnitSkinDisplay*> _unitDisplays;
    StatueSkinDisplay* _statueDisplay = nullptr;
    std::vector<SkinCard> _skinCards;
    engine::ui::Widget* selectedImage = nullptr;
    SelectedSkinPanel selectedSkinPanel;
    BaseAnimation* aniback = nullptr;
    engine::ui::Text* aniName = nullptr;
    engine::ui::Widget* SelectedSkinpannelTran = nullptr;
    // Stands in for the shop's not-enough-gems notice while the screen is on its own.
    engine::ui::Widget* cantAfford = nullptr;
    // The paid pack offered beside the skins ("PackOffer/<product code>").
    PurchaseGemsCard buyChestsPanel;
    engine::ui::Widget* skinListButton_ = nullptr;
    engine::ui::Text* gems = nullptr;
    std::vector<engine::ui::Button*> kindButtons;  // one per entry of `units`, then the statue's

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;
    // Back in the app: the records may have changed meanwhile (a purchase settled).
    void onApplicationFocus(bool hasFocus) override {
        if (hasFocus) SetupSkinShop();
    }

    void SetupSkinShop();
    void SelectUnit(UnitType kind);
    void InitSkinCard(UnitType kind);
    void SelectSkin(SkinCard& card);
    void DisplaySkin(Skin* skin);
    void SetDisplaysToDefaultSkins();
    void BackButton();
    void ShowCantAfford();
    // The card showing the skin, or null.
    SkinCard* CardOf(const Skin* skin);

    // The name of the attachment a skin's icon is drawn from; "" without one.
    static std::string SpriteNameForSkin(UnitType type, const Skin& skin);
    static AssetCache::Sprite GetSpriteForSkin(UnitType type, const Skin* skin);
    // The bonus lines of a unit skin from the enhancement table ("Classic" for a skin without a row).
    static std::vector<std::string> SkinBonusLines(const Skin& skin);
    // The showcase's caption when a clip starts; empty: it stays.
    static std::string CaptionForClip(std::int32_t clip, bool chinese);

    // The active scene's name: the shop may lie over a battle ("Game").
    static std::string ActiveSceneName();
    // Loads a scene through the loading screen; installed by the game.
    static inline std::function<void(const std::string&)> loadScene;
    // Where the skin shop was opened from, kept while the player visits the skin list.
    static inline std::string openedFrom;
    // The scene to go back to; unset or empty: "MainMenu".
    static inline std::function<std::string()> previousScene;

    static void registerComponent();

private:
    void Collect();
    bool collected_ = false;
};

}  // namespace ardenfall
