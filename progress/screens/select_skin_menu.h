#pragma once
// The skin selection menu: a list of unit kinds; choosing one lists every skin of the kind as
// a card with a live figure in that skin and a select or a buy button. Cards the list lacks
// are made from the first one and kept for later listings. Beside it the skin item card's
// icon choice. Skins are read and changed only through SkinShopController. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "startup/cache/asset_cache.h"
#include "engine/ui/widget_tree.h"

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

class SelectSkinMenu;
class SkeletonGraphic;
class Skin;

struct SelectSkinCard {
    engine::ui::Widget* root = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* description = nullptr;
    engine::ui::Button* selectButton = nullptr;
    engine::ui::Button* buySkinButton = nullptr;
    engine::ui::Text* buySkinPrice = nullptr;
    engine::Object* figure = nullptr;
    SkeletonGraphic* skeleton = nullptr;
    SelectSkinMenu* selectSkinMenu = nullptr;
    UnitType unit = UnitType::NONE;
    Skin* skin = nullptr;

    void Setup(UnitType unit, Skin* skin);
    void TapSkinButton();
    void SelectSkin();
    void BuySkin();
};

class SelectSkinMenu : public engine::Component {
public:
    static constexpr const char* kScene = "SkinSelect";

    // One card's widgets, from the scene; the first card is made when the menu wakes.
    engine::ui::WidgetTree card;
    engine::ui::Widget* selectUnit = nullptr;
    engine::ui::Widget* selectSkin = nullptr;
    std::vector<SelectSkinCard> cards;

    void awake() override;
    void onEnable() override;

    void ShowSkinSelection(UnitType unit);
    void BackToUnitSelectMenu();
    // Leaves for the skin shop.
    void BackToSkinShop();

    // Loads a scene through the loading screen; installed by the game.
    static inline std::function<void(const std::string&)> loadScene;

    static void registerComponent();

private:
    void AddCard();
    // Card i's place on the screen, in canvas units from the list's top left.
    static constexpr float kCardW = 200.0f, kCardH = 280.0f, kGap = 10.0f;
    static constexpr int kColumns = 6;
    engine::Object* firstFigure_ = nullptr;
};

// The item card of a skin: its icon, price and the equipped mark. Its widgets come from the
// layout that holds it.
struct SkinItemCard {
    Skin* skin = nullptr;
    UnitType unitType = UnitType::NONE;
    engine::ui::Button* button = nullptr;
    engine::ui::Widget* priceArea = nullptr;
    engine::ui::Text* cost = nullptr;
    engine::ui::Widget* selected = nullptr;
    engine::ui::Widget* equipped = nullptr;
    engine::ui::Image* item = nullptr;
    engine::ui::Widget* skeleton = nullptr;
    // The attachment whose icon the item image shows; "" without one.
    std::string iconName;

    void Init(UnitType t, Skin* skin);
    void SetSelected(bool v);

    // The attachment whose icon stands for the skin; "" without one. The giant takes the
    // first non-empty of helmet, bag, weapon and quiver, like every kind but the four below.
    static std::string SpriteNameForSkin(UnitType type, const Skin& skin);
    static AssetCache::Sprite GetSpriteForSkin(UnitType type, const Skin* skin);
};

}  // namespace ardenfall
