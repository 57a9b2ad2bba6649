/*
 * Runs the skin selection screen: a page of unit kinds leads to a page of cards, one for each skin
 * the controller lists for the chosen kind. The menu owns the cards in a vector that grows and
 * does not shrink; each card points back to the menu and asks it to list the kind again after a
 * selection or a purchase. What is owned, worn and charged is read from SkinShopController at
 * every listing, so the cards hold no ownership state of their own. SkinItemCard at the end is
 * separate from the menu and fills a plain item card for one skin.
 */
#include "progress/screens/select_skin_menu.h"

#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "progress/skin_offer.h"
#include "progress/skin_shop_controller.h"
#include "services/gconfig_data.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {
namespace {

auto Log() { return engine::logger("progress"); }

// Each name is that of a button under "Kinds" in the scene, which awake looks up by this text.
// Renaming one side alone leaves that kind without a click handler.
constexpr std::pair<const char*, UnitType> kKinds[] = {
    {"Miner", UnitType::MINER},       {"Zazevovaro", UnitType::ZAZEVOVARO}, {"Archer", UnitType::ARCHER},
    {"Raruzeze", UnitType::RARUZEZE}, {"Dorururu", UnitType::DORURURU},     {"Giant", UnitType::GIANT}};

// The offer is read just for a skin whose name_ is empty. A skin with a name_ of its own, or a
// null skin, gives null, and the card then falls back to Name() and an empty description.
const SkinOffer* OfferOf(const Skin* skin) {
    return skin && skin->name_.empty() ? skin->getComponent<SkinOffer>() : nullptr;
}

// Calls Setup first so that the prefab lookup has a cache to read. The result is null when the
// kind has no prefab or the prefab has no Unit, and callers must test it.
Unit* UnitOf(UnitType kind) {
    AssetCache::Setup();
    const engine::Object* prefab = AssetCache::GetUnitPrefab(kind);
    // The template only dresses the figure; nothing of it changes.
    return prefab ? const_cast<engine::Object*>(prefab)->getComponent<Unit>() : nullptr;
}

}  // namespace

// Fills the card for one skin; it runs again on the same card at each listing, so every text and
// button state set here has to cover both outcomes. The skeleton data is replaced only when it
// differs from what the figure already carries.
void SelectSkinCard::Setup(UnitType kind, Skin* s) {
    unit = kind;
    skin = s;
    auto& store = SkinShopController::Instance();
    if (Unit* u = UnitOf(kind); u && skeleton) {
        // The kind's own skeleton, from its template.
        if (auto* shape = u->gameObject().getComponentInChildren<platform::SkeletonRenderer>(true))
            if (auto data = platform::SkeletonRenderer::findData(shape->skeletonAddress()))
                if (!skeleton->hasSkeleton() || &skeleton->skeletonData() != data.get())
                    skeleton->setSkeletonData(data);
        if (skeleton->hasSkeleton()) {
            // The order matters: the setup pose resets the slots, so the base skin goes on before
            // it and the attachments of the shown skin after it. With the last two swapped the
            // figure would lose the skin being offered.
            if (!u->skin.empty()) skeleton->skeleton().setSkin(u->skin);
            skeleton->skeleton().setToSetupPose();
            u->SetSlotsForSkinSelect(skeleton, s, 10);
            const auto& stands = u->StandAnimations();
            skeleton->state().setAnimation(0, stands.empty() ? std::string("Stand") : stands.front(), true);
        }
    }
    const SkinOffer* offer = OfferOf(s);
    if (title) title->text = offer && !offer->title.empty() ? offer->title : s->Name();
    if (description) description->text = offer ? offer->description : std::string();
    if (buySkinPrice) buySkinPrice->text = std::to_string(store.Cost(s));
    // Three cases follow. A worn skin shows neither button and the card cannot be tapped; an owned
    // but unworn one shows select; one not owned shows buy.
    const bool worn = store.GetCurrentBaseSkin(kind) == s;
    const bool owned = store.IsPurchased(s);
    if (button) button->interactable = !worn;
    if (selectButton) selectButton->active = !worn && owned;
    if (buySkinButton) buySkinButton->active = !worn && !owned;
}

// A tap on the card itself does what its visible button would do. Ownership is asked again at the
// tap instead of being remembered from Setup.
void SelectSkinCard::TapSkinButton() {
    if (!skin) return;
    if (SkinShopController::Instance().IsPurchased(skin)) SelectSkin();
    else BuySkin();
}

void SelectSkinCard::SelectSkin() {
    if (!skin) return;
    GConfigdata::PlayButtonSound();
    const UnitType kind = unit;
    SkinShopController::Instance().SetSkin(kind, skin->Name(), true);
    // This card lives inside the menu's vector, which the listing may grow and so move. The call
    // therefore stays last, with nothing of the card read after it.
    if (selectSkinMenu) selectSkinMenu->ShowSkinSelection(kind);
}

void SelectSkinCard::BuySkin() {
    if (!skin) return;
    auto& store = SkinShopController::Instance();
    // Kind and name are copied first, so the purchase, the selection and the new listing all work
    // on the same skin.
    const UnitType kind = unit;
    const std::string name = skin->Name();
    if (store.Purchase(kind, name, false)) GConfigdata::PlayInterfaceSound("ShopBuy");
    else GConfigdata::PlayErrSound();
    // A skin still not owned is not made current.
    store.SetSkin(kind, name, true);
    if (selectSkinMenu) selectSkinMenu->ShowSkinSelection(kind);
}

// Finds the two pages and the first figure before AddCard, which needs them. Without a canvas the
// menu stays unbound, and the later methods pass over the null pages.
void SelectSkinMenu::awake() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    if (!canvas) {
        Log()->error("the skin selection menu has no canvas");
        return;
    }
    engine::ui::Widget& root = canvas->canvas();
    selectUnit = root.find("Kinds");
    selectSkin = root.find("Skins");
    firstFigure_ = gameObject().findChild("CardFigure");
    for (auto [name, kind] : kKinds)
        if (auto* b = root.findAs<engine::ui::Button>(std::string("Kinds/") + name)) {
            b->onClick.clear();
            // The lambda holds its own copy of the kind, because the loop variable is gone by the
            // time of the click.
            b->onClick.push_back([this, kind = kind] {
                GConfigdata::PlayButtonSound();
                ShowSkinSelection(kind);
            });
        }
    if (auto* back = root.findAs<engine::ui::Button>("Skins/BackButton"))
        back->onClick.push_back([this] { BackToUnitSelectMenu(); });
    if (auto* leave = root.findAs<engine::ui::Button>("Kinds/BackButton"))
        leave->onClick.push_back([this] { BackToSkinShop(); });
    if (cards.empty()) AddCard();
}

// Makes one card from the widget template and appends it. When the page or the template is missing
// it returns without adding, which ShowSkinSelection detects by the unchanged size.
void SelectSkinMenu::AddCard() {
    if (!selectSkin || card.empty()) return;
    engine::ui::Widget* list = selectSkin->find("List");
    if (!list) list = selectSkin;
    card.instantiate(*list);
    // instantiate puts the new widget at the end of the list's children, so the last child is the
    // card just made.
    engine::ui::Widget* w = list->children().back().get();
    const std::size_t i = cards.size();
    w->name = "Card" + std::to_string(i);
    // Cards run left to right, then down. Card 7 is in column 1 of row 1, so it sits at x = 1 *
    // 210 and y = -1 * 290.
    w->rect.anchoredPosition = {static_cast<float>(i % kColumns) * (kCardW + kGap),
                                -static_cast<float>(i / kColumns) * (kCardH + kGap)};
    SelectSkinCard c;
    c.root = w;
    c.button = dynamic_cast<engine::ui::Button*>(w);
    c.title = w->findAs<engine::ui::Text>("Title");
    c.description = w->findAs<engine::ui::Text>("Description");
    c.selectButton = w->findAs<engine::ui::Button>("SelectButton");
    c.buySkinButton = w->findAs<engine::ui::Button>("BuyButton");
    c.buySkinPrice = w->findAs<engine::ui::Text>("BuyButton/Price");
    c.selectSkinMenu = this;
    // The first card's figure stands in the scene; the others are made from it.
    if (firstFigure_) {
        c.figure = i == 0 ? firstFigure_ : &engine::Object::instantiate(*firstFigure_, &transform());
        // Offsets start from the first figure's own position, so card 0 does not move. Card 7 is
        // placed 210 / 72 = 2.92 units to the right and 290 / 72 = 4.03 units down, in step with
        // its widget.
        const engine::Vec3 p = firstFigure_->transform().localPosition();
        // The cards' pitch in world units at the reference canvas (72 pixels a unit).
        c.figure->transform().setLocalPosition({p.x + static_cast<float>(i % kColumns) * (kCardW + kGap) / 72.0f,
                                                p.y - static_cast<float>(i / kColumns) * (kCardH + kGap) / 72.0f, p.z});
        c.skeleton = c.figure->getComponent<SkeletonGraphic>();
    }
    cards.push_back(c);
    // The buttons find their card by index: the list may grow.
    SelectSkinCard& added = cards.back();
    auto tap = [this, i] {
        if (i < cards.size()) cards[i].TapSkinButton();
    };
    // Assignment replaces whatever handlers the template brought, so one click runs one action.
    if (added.button) added.button->onClick = {tap};
    if (added.selectButton)
        added.selectButton->onClick = {[this, i] {
            if (i < cards.size()) cards[i].SelectSkin();
        }};
    if (added.buySkinButton)
        added.buySkinButton->onClick = {[this, i] {
            if (i < cards.size()) cards[i].BuySkin();
        }};
}

// Enabling the menu starts it at the list of kinds, whichever page was open before.
void SelectSkinMenu::onEnable() { BackToUnitSelectMenu(); }

void SelectSkinMenu::BackToUnitSelectMenu() {
    if (selectUnit) selectUnit->active = true;
    if (auto* festival = gameObject().findChild("FestivalFigures")) festival->setActive(true);
    if (selectSkin) selectSkin->active = false;
    // The figures are scene objects outside the card widgets, so hiding the page does not hide
    // them; they are switched off one by one.
    for (SelectSkinCard& c : cards)
        if (c.figure) c.figure->setActive(false);
}

// Switches to the skin page and refills it. Cards call this again after a change, so it must also
// work when the page is already open.
void SelectSkinMenu::ShowSkinSelection(UnitType unit) {
    if (selectUnit) selectUnit->active = false;
    if (auto* festival = gameObject().findChild("FestivalFigures")) festival->setActive(false);
    if (selectSkin) selectSkin->active = true;
    const std::vector<Skin*> skins = SkinShopController::Instance().GetUnitSkins(unit);
    while (cards.size() < skins.size()) {
        const std::size_t before = cards.size();
        AddCard();
        // If no card could be added the loop has to stop here, or it would never end. The skins
        // beyond the last card are then not listed.
        if (cards.size() == before) break;
    }
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SelectSkinCard& c = cards[i];
        // Cards left over from a longer list are hidden and kept. With 8 cards and 5 skins, cards
        // 5 to 7 go dark together with their figures.
        const bool shown = i < skins.size();
        if (c.root) c.root->active = shown;
        if (c.figure) c.figure->setActive(shown);
        if (shown) c.Setup(unit, skins[i]);
    }
}

void SelectSkinMenu::BackToSkinShop() {
    GConfigdata::PlayButtonSound();
    if (loadScene) loadScene("SkinShop");
    else Log()->warn("no way to leave the skin list");
}

void SelectSkinMenu::registerComponent() {
    engine::ComponentRegistry::instance().add<SelectSkinMenu>("SelectSkinMenu").field("card", &SelectSkinMenu::card);
}

// The last attachment listed for a slot is the one used. A kind with a case of its own looks in
// that single slot and does not try the others, so an empty slot there gives "".
std::string SkinItemCard::SpriteNameForSkin(UnitType type, const Skin& skin) {
    auto last = [&](const char* slot) -> std::string {
        const auto* list = SkinShopController::SlotAttachments(skin, slot);
        return list && !list->empty() ? list->back() : std::string();
    };
    switch (type) {
        case UnitType::ZAZEVOVARO:
        case UnitType::MINER: return last("weapon");
        case UnitType::RARUZEZE: return last("Arrow1");
        case UnitType::DORURURU: return last("helm");
        default: break;
    }
    for (const char* slot : {"helm", "bag", "weapon", "Quiver1"})
        if (std::string name = last(slot); !name.empty()) return name;
    return {};
}

// Null has three causes: no skin, no attachment name, or a name for which the cache has no sprite.
// Callers need not tell them apart.
AssetCache::Sprite SkinItemCard::GetSpriteForSkin(UnitType type, const Skin* skin) {
    if (!skin) return nullptr;
    const std::string name = SpriteNameForSkin(type, *skin);
    return name.empty() ? nullptr : AssetCache::GetWeaponAndArmorSprite(name);
}

void SkinItemCard::Init(UnitType t, Skin* s) {
    skin = s;
    unitType = t;
    (void)UnitOf(t);
    if (skeleton) skeleton->active = false;
    auto& store = SkinShopController::Instance();
    // The sprite decides, not the name: a skin whose attachment has no sprite gets an empty
    // iconName and a hidden icon. UnitOf was called above for its cache setup, and its result is
    // dropped.
    const bool hasIcon = GetSpriteForSkin(t, s) != nullptr;
    iconName = hasIcon ? SpriteNameForSkin(t, *s) : std::string();
    if (item) {
        item->active = hasIcon;
        // The icon stands alone: the frame behind it is not drawn.
        if (auto* frame = hasIcon ? dynamic_cast<engine::ui::Image*>(item->parent()) : nullptr)
            frame->color.a = 0.0f;
    }
    if (cost && s) cost->text = std::to_string(store.Cost(s));
    // A null skin is never worn, even when the store has no current skin for the kind and returns
    // null as well.
    const bool worn = s && store.GetCurrentBaseSkin(t) == s;
    if (worn) {
        if (priceArea) priceArea->active = false;
        if (equipped) equipped->active = true;
        return;
    }
    if (equipped) equipped->active = false;
    if (button) button->interactable = true;
    // The price shows for a skin that exists and is not yet owned; a null skin hides it.
    if (priceArea) priceArea->active = s && !store.IsPurchased(s);
}

void SkinItemCard::SetSelected(bool v) {
    if (selected) selected->active = v;
}

}  // namespace ardenfall
