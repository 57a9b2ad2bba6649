/*
 * Runs the skin shop: a row of dressed figures, cards for the skins of one kind, and a panel that
 * previews, sells and equips the chosen skin. Selecting a kind rebuilds the cards from the store's
 * list, and selecting a card hands its skin to the panel and to the matching figure. Buying and
 * equipping go through SkinShopController and then select the kind again, so cards, panel and
 * figures are drawn from the store's new state. Widgets are looked up once by path, before the
 * first cards are filled. Several methods ask whether the active scene is "Game", because some
 * actions are closed there.
 */
#include "progress/screens/skin_shop.h"

#include <algorithm>
#include <cctype>

#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_sash_view.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontend/showcase/base_animation.h"
#include "progress/gem_controller.h"
#include "progress/screens/select_skin_menu.h"
#include "progress/shop_presenter.h"
#include "progress/skin_offer.h"
#include "progress/skin_shop_controller.h"
#include "startup/sound/sound_manager.h"
#include "texts/lang_special.h"

namespace ardenfall {
namespace {

// Fetched at each use, so the call sites need no logger held in a static.
auto Log() { return engine::logger("progress"); }

// The slots whose attachments make up a skin's preview in the panel. SetupUnitDisplay asks the
// store for the attachment names under each of these and leaves other parts of the figure
// transparent, so a part listed under a further slot name needs an entry here to show.
constexpr const char* kSlots[] = {"helm", "weapon", "Arrow1", "bag", "Quiver1"};

// Used to match kind names against widget names: "GIANT" becomes "giant". The step through
// unsigned char matters, because tolower is undefined for negative values and a plain char may be
// negative.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Skins made in code (the empty one) have no object to carry offers or looks.
bool HasObject(const Skin* skin) { return skin && skin->name_.empty(); }

// Returns null for a null skin, for one with a name_ of its own, and for one whose object carries
// no offer. Callers therefore test the result before they read a title or a description.
const SkinOffer* OfferOf(const Skin* skin) {
    if (!HasObject(skin)) return nullptr;
    return skin->getComponent<SkinOffer>();
}

// The offer's title wins when it is not empty; otherwise the skin's own name is shown, and a null
// skin gives an empty string. Use this for display and Name() for the store, since the two can
// differ.
std::string TitleOf(const Skin* skin) {
    if (const SkinOffer* offer = OfferOf(skin); offer && !offer->title.empty()) return offer->title;
    return skin ? skin->Name() : std::string();
}

// The statue flag is tested before the unit type, so a statue skin is a STATUE whatever its
// unitType field holds. Without a skin the result is NONE.
UnitType KindOf(const Skin* skin) {
    if (!skin) return UnitType::NONE;
    if (skin->isStatueSkin) return UnitType::STATUE;
    return static_cast<UnitType>(skin->unitType);
}

// Does nothing for a missing graphic or one whose skeleton is not loaded, so the panel can call it
// for both previews without tests of its own. A scale of 0 holds the figure still, 1 is normal
// speed.
void SetSkeletonTimeScale(SkeletonGraphic* s, float scale) {
    if (s && s->hasSkeleton()) s->state().timeScale = scale;
}

// A flat colour per look family stands in for the item icon on a card.
engine::Color FamilyColor(const Skin* skin) {
    using T = SkinOffer::SkinTypes;
    // The family is derived from the shown title and not from the skin's name, so changing an
    // offer's title can change the colour of its card. DEFAULT leaves the switch and takes the
    // neutral colour below.
    switch (SkinOffer::GetSkinType(TitleOf(skin))) {
        case T::FUR: return engine::Color::fromBytes(0xa0, 0x70, 0x3c);
        case T::ICE: return engine::Color::fromBytes(0x8f, 0xd3, 0xf0);
        case T::LAVA: return engine::Color::fromBytes(0xe0, 0x56, 0x2a);
        case T::PURPLE: return engine::Color::fromBytes(0x9a, 0x5a, 0xd0);
        case T::LEAF: return engine::Color::fromBytes(0x6c, 0xbf, 0x4a);
        case T::Undead: return engine::Color::fromBytes(0x7d, 0x8f, 0x6a);
        case T::VOLTAIC: return engine::Color::fromBytes(0xf2, 0xe0, 0x4a);
        case T::DEFAULT: break;
    }
    return engine::Color::fromBytes(0xc8, 0xb8, 0x98);
}

// Shared click sound of the buttons here. Without a sound manager the click is silent and the
// action still goes on.
void PlayButton() {
    if (SoundManager::instance()) SoundManager::PlaySoundUserInterface("BUTTON_Spring_Press_mono");
}

}  // namespace

// --- previews ---

void UnitSkinDisplay::Init(Skin* skin) {
    // A null skin leaves the figure exactly as it was, pose and kind included.
    if (!skin) return;
    // The empty skin belongs to no kind: the display keeps its own.
    if (!skin->isStatueSkin && SkinShopController::IsSkinnable(static_cast<UnitType>(skin->unitType)))
        unitType = static_cast<UnitType>(skin->unitType);
    AssetCache::Setup();
    const engine::Object* prefab = AssetCache::GetUnitPrefab(unitType);
    // The template only dresses the figure; nothing of it changes.
    Unit* unit = prefab ? const_cast<engine::Object*>(prefab)->getComponent<Unit>() : nullptr;
    // Without a prefab, its Unit or a loaded skeleton the figure stays undressed. By now unitType
    // may already have changed, so the kind is kept up to date even when nothing can be drawn.
    if (!unit || !skeleton || !skeleton->hasSkeleton()) return;
    // The order matters. The skeleton's skin is set first, so the setup pose takes its attachments
    // from it; the old animation is dropped; and the shop skin's parts go on last, because a later
    // return to the setup pose would put the standard parts back.
    if (!unit->skin.empty()) skeleton->skeleton().setSkin(unit->skin);
    skeleton->skeleton().setToSetupPose();
    skeleton->state().clearTrack(0);
    unit->SetSlotsForSkinSelect(skeleton, skin, 10);
    const auto& stands = unit->StandAnimations();
    // The first stand animation the unit lists is used, and "Stand" is the fallback for a unit
    // that lists none.
    const std::string stand = stands.empty() ? std::string("Stand") : stands.front();
    if (auto* entry = skeleton->state().setAnimation(0, stand, true)) {
        // Starts the loop at a drawn time so that neighbouring figures do not move in step. An
        // installed draw function goes before the world's random source, and with neither the loop
        // starts at 0. The clamp keeps the value below one: a draw of 1.0 becomes 0.999.
        float t = 0.0f;
        if (draw) t = draw();
        else if (auto* w = engine::World::currentOrNull()) t = w->random().value();
        entry->setTrackTime(std::clamp(t, 0.0f, 0.999f));
    }
}

// The star is optional in the layout, so a display without one ignores the call.
void UnitSkinDisplay::SetSelected(bool selected) {
    if (selectedStar) selectedStar->setActive(selected);
}

void UnitSkinDisplay::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<UnitSkinDisplay>("UnitSkinDisplay")
        .field("skeleton", &UnitSkinDisplay::skeleton)
        .field("selectedStar", &UnitSkinDisplay::selectedStar)
        .field("unitType", &UnitSkinDisplay::unitType);
}

void StatueSkinDisplay::Setup(Skin* statueSkin) {
    // The statue is rebuilt only when the skin really changes, so repeated calls with the same
    // skin keep the present object. The skin is remembered inside this branch: while statueParent
    // is missing nothing is recorded, and a later call can still build the statue.
    if (statueSkin && statueSkin != _currentStatueSkin && statueParent) {
        _currentStatueSkin = statueSkin;
        unitType = UnitType::STATUE;
        // The old statue goes before the new look is examined, and the pointer is cleared with it.
        // A skin without a statue prefab thus ends with a null currentStatue, which is what brings
        // up the plain statue below.
        if (currentStatue) engine::Object::destroy(currentStatue);
        currentStatue = nullptr;
        const StatueSkin* look = HasObject(statueSkin) ? statueSkin->getComponent<StatueSkin>() : nullptr;
        if (look && look->statuePrefab) {
            engine::Object& shown = engine::Object::instantiate(*look->statuePrefab, &statueParent->transform());
            shown.transform().setLocalPosition({0, 0, 0});
            // Only a picture: the statue takes no part in any battle.
            if (auto* statue = shown.getComponent<Statue>()) statue->setEnabled(false);
            currentStatue = &shown;
        }
    }
    // A skin without a statue of its own shows the plain statue.
    if (plainStatue) plainStatue->setActive(currentStatue == nullptr);
    if (currentStatue) {
        // The sash is set up first and its component switched off afterwards. Crowns are hidden as
        // whole objects, so the preview shows the statue without them.
        if (auto* sash = currentStatue->getComponentInChildren<StatueSashView>(true)) {
            sash->SetupSkinSash();
            sash->setEnabled(false);
        }
        for (auto* crown : currentStatue->getComponentsInChildren<CrownView>(true))
            crown->gameObject().setActive(false);
    }
    // Runs after the statue is created, so that the renderers of a new statue get the same sorting
    // order as the rest of the display.
    for (auto* r : gameObject().getComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = 5;
    SetSelected(false);
}

void StatueSkinDisplay::SetSelected(bool selected) {
    if (selectedStar) selectedStar->setActive(selected);
}

void StatueSkinDisplay::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<StatueSkinDisplay>("StatueSkinDisplay")
        .field("selectedStar", &StatueSkinDisplay::selectedStar)
        .field("statueParent", &StatueSkinDisplay::statueParent)
        .field("plainStatue", &StatueSkinDisplay::plainStatue);
}

// --- the selected-skin panel ---

void SelectedSkinPanel::SelectSkin(Skin* skin) {
    if (!skin) return;
    // From here the panel is rebuilt from the store's state. It is reused for one skin after
    // another, so the buttons, texts and previews below are reset before the new case is chosen.
    auto& store = SkinShopController::Instance();
    selectedSkin = skin;
    selectedUnit = KindOf(skin);
    const bool statue = SkinShopController::IsStatueUnitType(selectedUnit);
    const bool chinese = LangSpecial::IsChinese();
    const SkinOffer* offer = OfferOf(skin);
    // Only a statue skin with an object can have a look. A statue skin without one takes the
    // ordinary path below and shows its lines from the enhancement table.
    const StatueSkin* look = statue && HasObject(skin) ? skin->getComponent<StatueSkin>() : nullptr;
    std::string title = TitleOf(skin);
    std::vector<std::string> lines;
    if (look) {
        title = look->GetStatueTitle(title, chinese);
        if (statueBonusText) statueBonusText->text = look->GetStatueSkinBonusDesc(TitleOf(skin), chinese);
        std::string desc = look->GetStatueDesc(offer ? offer->description : std::string(), chinese);
        // Splits the description at line breaks, one row for each piece. For "ab\ncd" the break is
        // at 2, so "ab" is taken, the search goes on from 3 and "cd" is the last piece. An empty
        // description gives one empty line, and a closing break gives an empty last line.
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = desc.find('\n', from);
            lines.push_back(desc.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 1;
        }
    } else {
        lines = SkinShop::SkinBonusLines(*skin);
    }
    if (this->title) this->title->text = title;
    // Rows beyond the text are hidden: with two lines and four rows, rows 2 and 3 go inactive.
    // Lines beyond the rows are not shown and are logged below.
    for (std::size_t i = 0; i < descriptionRows.size(); ++i) {
        if (!descriptionRows[i]) continue;
        descriptionRows[i]->active = i < lines.size();
        if (i < lines.size()) descriptionRows[i]->text = lines[i];
    }
    if (lines.size() > descriptionRows.size())
        Log()->error("the skin {} has {} bonus lines for {} rows", skin->Name(), lines.size(), descriptionRows.size());

    // The handlers are cleared before one is added. Otherwise each selection would add another,
    // and a single click would buy or equip several times.
    if (equipButton) {
        equipButton->active = false;
        equipButton->onClick.clear();
    }
    if (equippedPanel) equippedPanel->active = false;
    if (buyButton) {
        buyButton->active = true;
        buyButton->onClick.clear();
    }
    if (costDisplay) costDisplay->active = true;
    const UnitType kind = selectedUnit;
    // Three outcomes follow. A skin not yet bought keeps the buy button and its cost, a bought one
    // that is not worn gets the equip button, and the worn one shows the equipped panel. Worn is
    // decided by comparing pointers with the store's current base skin.
    if (store.IsPurchased(skin)) {
        if (costDisplay) costDisplay->active = false;
        if (buyButton) buyButton->active = false;
        if (store.GetCurrentBaseSkin(kind) != skin) {
            if (equipButton) {
                equipButton->active = true;
                equipButton->onClick.push_back([this] { Equip(); });
            }
        } else if (equippedPanel) {
            equippedPanel->active = true;
        }
    } else if (buyButton) {
        buyButton->onClick.push_back([this] { Buy(); });
    }
    if (costText) costText->text = std::to_string(store.Cost(skin));
    // Unit skins and statue skins share the panel, and exactly one of the two previews is meant to
    // be on. For unit skins SetupUnitDisplay then narrows the two skeletons down to one.
    if (displayTransform) displayTransform->active = !statue;
    if (statueDisplayPanel) statueDisplayPanel->active = statue;
    if (displayItemSkeleton) displayItemSkeleton->gameObject().setActive(!statue);
    if (displayItemGiantSkeleton) displayItemGiantSkeleton->gameObject().setActive(!statue);
    // True means that the preview skeletons cannot be used, and the rest of the method is then
    // left out. Statues skip the call, as they need no skeleton.
    if (!statue && SetupUnitDisplay(skin)) return;
    // The notice is hidden first and comes back only in the battle branch below, so it does not
    // linger from an earlier selection.
    if (noEquipDuringActiveGame) noEquipDuringActiveGame->active = false;
    if (equippedPanel && equippedPanel->active) {
        SetSkeletonTimeScale(displayItemSkeleton, 0);
        SetSkeletonTimeScale(displayItemGiantSkeleton, 0);
    } else if (SkinShop::ActiveSceneName() == "Game" && equipButton && noEquipDuringActiveGame) {
        // While "Game" is the active scene a skin can be bought but not put on. The equip button
        // gives way to the notice, which appears only for a skin the player owns; for others the
        // buy button stays as set above.
        equipButton->active = false;
        noEquipDuringActiveGame->active = store.IsPurchased(skin);
        SetSkeletonTimeScale(displayItemSkeleton, 0);
        SetSkeletonTimeScale(displayItemGiantSkeleton, 0);
    } else {
        SetSkeletonTimeScale(displayItemSkeleton, 1);
        SetSkeletonTimeScale(displayItemGiantSkeleton, 1);
    }
}

bool SelectedSkinPanel::SetupUnitDisplay(Skin* skin) {
    // Both skeletons are required, even though one of them will be shown. The result true tells
    // SelectSkin to stop, false that the preview is ready.
    if (!displayItemSkeleton || !displayItemGiantSkeleton || !displayItemSkeleton->hasSkeleton() ||
        !displayItemGiantSkeleton->hasSkeleton())
        return true;
    // Both skeletons are cleared, so that neither keeps parts of the skin shown before. Alpha 0
    // hides a slot while its attachment stays in place, which the name search below depends on.
    for (SkeletonGraphic* s : {displayItemSkeleton, displayItemGiantSkeleton}) {
        s->state().clearTrack(0);
        for (auto& slot : s->skeleton().slots()) slot.color = platform::Color{0, 0, 0, 0};
    }
    // Giants have a skeleton graphic of their own and other kinds share the ordinary one. Exactly
    // one of the two objects is left active.
    SkeletonGraphic* used = selectedUnit == UnitType::GIANT ? displayItemGiantSkeleton : displayItemSkeleton;
    displayItemSkeleton->gameObject().setActive(used == displayItemSkeleton);
    displayItemGiantSkeleton->gameObject().setActive(used == displayItemGiantSkeleton);
    // The ordinary preview takes the kind's own skeleton, so the skin's parts find their slots.
    if (used == displayItemSkeleton && skinShop) {
        const auto shown = skinShop->unitsToDisplays.find(selectedUnit);
        // The data is exchanged only when it differs from that of the kind's figure, which spares
        // a needless change between two skins of one kind. The map is filled by SetupSkinShop; a
        // kind missing from it keeps the present data.
        if (shown != skinShop->unitsToDisplays.end() && shown->second->skeleton &&
            shown->second->skeleton->hasSkeleton() && &used->skeletonData() != &shown->second->skeleton->skeletonData())
            used->setSkeletonData(shown->second->skeleton->skeleton().sharedData());
    }
    // The preview is the skin's own parts alone: the figure is dressed, then all but them hidden.
    if (const engine::Object* prefab = AssetCache::GetUnitPrefab(selectedUnit)) {
        if (Unit* unit = const_cast<engine::Object*>(prefab)->getComponent<Unit>()) {
            if (!unit->skin.empty()) used->skeleton().setSkin(unit->skin);
            // The setup pose gives the slots their standard colours back, and the data may just
            // have been exchanged, so the slots have to be hidden again after dressing, although
            // this was done above.
            used->skeleton().setToSetupPose();
            unit->SetSlotsForSkinSelect(used, skin, 10);
            for (auto& slot : used->skeleton().slots()) slot.color = platform::Color{0, 0, 0, 0};
        }
    }
    // Makes visible again the slots whose attachment name is in the skin's lists. The match is by
    // attachment and not by slot, so a part shows wherever the dressing has hung it.
    for (const char* slotName : kSlots) {
        const auto* names = SkinShopController::SlotAttachments(*skin, slotName);
        if (!names) continue;
        for (const std::string& name : *names)
            for (auto& slot : used->skeleton().slots())
                if (slot.attachment && slot.attachment->name == name) slot.color = platform::Color{1, 1, 1, 1};
    }
    // Comes last, so that the refreshed pose includes the colours and attachments changed above.
    used->refreshPose();
    return false;
}

void SelectedSkinPanel::Equip() {
    if (!selectedSkin) return;
    PlayButton();
    const UnitType kind = selectedUnit;
    // The store is told first and the kind selected afterwards, because the selection reads the
    // worn skin back from the store to set the check mark, the glow and this panel.
    SkinShopController::Instance().SetSkin(kind, selectedSkin->Name(), true);
    if (skinShop) skinShop->SelectUnit(kind);
}

void SelectedSkinPanel::Buy() {
    if (!selectedSkin) return;
    PlayButton();
    auto& store = SkinShopController::Instance();
    const UnitType kind = selectedUnit;
    const std::string name = selectedSkin->Name();
    // The store decides whether the purchase goes through. On success the skin is also put on,
    // except during a battle, where it is only bought. Selecting the kind then returns the panel
    // to the worn skin, so after a purchase in battle it does not stay on the new one. A refusal
    // raises the not-enough-gems notice.
    if (store.Purchase(kind, name, false)) {
        if (SkinShop::ActiveSceneName() != "Game") store.SetSkin(kind, name, true);
        if (skinShop) skinShop->SelectUnit(kind);
    } else if (skinShop) {
        skinShop->ShowCantAfford();
    }
}

// --- the screen ---

std::string SkinShop::ActiveSceneName() {
    // Gives an empty string when there is no world, which counts as not being in a battle in the
    // comparisons with "Game".
    auto* w = engine::World::currentOrNull();
    return w ? w->scenes().activeScene().name() : std::string();
}

std::string SkinShop::SpriteNameForSkin(UnitType type, const Skin& skin) {
    // As the item card reads it, but the shop's giant shows its weapon alone.
    if (type != UnitType::GIANT) return SkinItemCard::SpriteNameForSkin(type, skin);
    // The last name in the weapon list is taken: {"a", "b"} gives "b". A missing or empty list
    // gives an empty string, which GetSpriteForSkin turns into no sprite.
    const auto* list = SkinShopController::SlotAttachments(skin, "weapon");
    return list && !list->empty() ? list->back() : std::string();
}

AssetCache::Sprite SkinShop::GetSpriteForSkin(UnitType type, const Skin* skin) {
    if (!skin) return nullptr;
    const std::string name = SpriteNameForSkin(type, *skin);
    if (name.empty()) return nullptr;
    return AssetCache::GetWeaponAndArmorSprite(name);
}

std::vector<std::string> SkinShop::SkinBonusLines(const Skin& skin) {
    // The lines of the skin's row in the enhancement table, in the interface's language.
    return LangSpecial::GetSkinEnhanceTypeDesc(skin.Name());
}

std::string SkinShop::CaptionForClip(std::int32_t clip, bool chinese) {
    using N = BaseAnimation::AnimationName;
    // Only these two clips have a caption. For others the result is empty, and the handler set in
    // awake then leaves the previous caption standing.
    if (clip == static_cast<std::int32_t>(N::VOLTAIC)) return chinese ? "电流皮肤" : "Voltaic skin";
    if (clip == static_cast<std::int32_t>(N::DEAD_TO_SPAWN)) return chinese ? "不死皮肤" : "Undead skin";
    return {};
}

void SkinShop::awake() {
    // The showcase is optional. Its handler is installed here so that it is in place before start
    // asks for the next animation.
    if (auto* showcase = gameObject().findChild("Showcase")) aniback = showcase->getComponent<BaseAnimation>();
    Collect();
    if (aniback)
        aniback->state = [this](BaseAnimation::AnimationName clip) {
            const std::string caption = CaptionForClip(static_cast<std::int32_t>(clip), LangSpecial::IsChinese());
            if (!caption.empty() && aniName) aniName->text = caption;
        };
}

void SkinShop::start() {
    // Only the skin list leads back here; the shop itself is a place to return to.
    if (std::string from = previousScene ? previousScene() : std::string(); from != SelectSkinMenu::kScene)
        openedFrom = from == kScene ? openedFrom : from;
    // The showcase reads its lists when it wakes, after the screen above it.
    if (aniback) aniback->ListNextAnimation();
    if (buyChestsPanel.root) buyChestsPanel.Init(true);
}

void SkinShop::Collect() {
    // The lookup and the click handlers belong to the first call alone; a second pass would add
    // the cards and handlers twice. The flag is set at once, so a missing canvas is logged one
    // time and not searched for again.
    if (!collected_) {
        collected_ = true;
        _unitDisplays = gameObject().getComponentsInChildren<UnitSkinDisplay>(true);
        _statueDisplay = gameObject().getComponentInChildren<StatueSkinDisplay>(true);
        auto* canvas = getComponent<engine::ui::CanvasComponent>();
        if (!canvas) {
            Log()->error("the skin shop has no canvas");
        } else {
            engine::ui::Widget& root = canvas->canvas();
            // Cards are numbered from 0 without gaps, and the search ends at the first number
            // missing: with Card0, Card1 and Card3, only the first two are used. The description
            // rows further down follow the same rule.
            for (std::size_t i = 0;; ++i) {
                auto* b = root.findAs<engine::ui::Button>("Cards/Card" + std::to_string(i));
                if (!b) break;
                SkinCard c;
                c.button = b;
                c.skinImage = b->findAs<engine::ui::Image>("Icon");
                c.glow = b->findAs<engine::ui::Image>("Glow");
                c.checkBox = b->find("Check");
                c.costDisplay = b->find("Cost");
                c.gemCost = b->findAs<engine::ui::Text>("Cost/Gems");
                c.name = b->findAs<engine::ui::Text>("Name");
                _skinCards.push_back(c);
            }
            // A missing button is stored as null, so that index i here still belongs to units[i].
            // The statue's button comes after them, and SetupSkinShop relies on finding it at the
            // back.
            for (std::size_t i = 0; i < units.size(); ++i)
                kindButtons.push_back(root.findAs<engine::ui::Button>("Kinds/Kind" + std::to_string(i)));
            kindButtons.push_back(root.findAs<engine::ui::Button>("Kinds/Statue"));
            selectedImage = root.find("Selected");
            aniName = root.findAs<engine::ui::Text>("ShowcaseCaption");
            gems = root.findAs<engine::ui::Text>("Header/Gems");
            cantAfford = root.find("NotEnoughGems");
            if (auto* close = root.findAs<engine::ui::Button>("NotEnoughGems/Close"))
                close->onClick.push_back([this] {
                    if (cantAfford) cantAfford->active = false;
                });
            if (auto* back = root.findAs<engine::ui::Button>("Header/BackButton"))
                back->onClick.push_back([this] { BackButton(); });
            skinListButton_ = root.find("Header/SkinList");
            if (auto* list = dynamic_cast<engine::ui::Button*>(skinListButton_))
                list->onClick.push_back([this] {
                    PlayButton();
                    if (loadScene) loadScene(SelectSkinMenu::kScene);
                });
            // The pack offer is the first child of its holder. An absent or empty holder leaves
            // the panel's root unset, and start and update then pass over it.
            if (engine::ui::Widget* offer = root.find("PackOffer"); offer && !offer->children().empty()) {
                buyChestsPanel = PurchaseGemsCard::FromWidget(offer->children().front().get());
                if (auto* b = dynamic_cast<engine::ui::Button*>(buyChestsPanel.root))
                    b->onClick.push_back([this] { buyChestsPanel.Purchase(); });
            }
            SelectedSkinPanel& p = selectedSkinPanel;
            p.skinShop = this;
            p.root = root.find("SelectedSkin");
            p.title = root.findAs<engine::ui::Text>("SelectedSkin/Title");
            for (std::size_t i = 0;; ++i) {
                auto* row = root.findAs<engine::ui::Text>("SelectedSkin/Description/Row" + std::to_string(i));
                if (!row) break;
                p.descriptionRows.push_back(row);
            }
            p.displayTransform = root.find("SelectedSkin/UnitPreview");
            p.statueDisplayPanel = root.find("SelectedSkin/StatuePanel");
            p.statueBonusText = root.findAs<engine::ui::Text>("SelectedSkin/StatuePanel/Bonus");
            p.equipButton = root.findAs<engine::ui::Button>("SelectedSkin/EquipButton");
            p.buyButton = root.findAs<engine::ui::Button>("SelectedSkin/BuyButton");
            p.costDisplay = root.find("SelectedSkin/BuyButton/Cost");
            p.costText = root.findAs<engine::ui::Text>("SelectedSkin/BuyButton/Cost/Gems");
            p.noEquipDuringActiveGame = root.find("SelectedSkin/NoEquip");
            p.equippedPanel = root.find("SelectedSkin/Equipped");
            SelectedSkinpannelTran = root.find("SelectedSkin/Span");
        }
        if (auto* o = gameObject().findChild("PanelPreview/Unit"))
            selectedSkinPanel.displayItemSkeleton = o->getComponent<SkeletonGraphic>();
        if (auto* o = gameObject().findChild("PanelPreview/Giant"))
            selectedSkinPanel.displayItemGiantSkeleton = o->getComponent<SkeletonGraphic>();
    }
    // This part runs on each call, not just the first. InitSkinCard counts on it to hide the cards
    // of the previous kind before it turns on as many as the new kind needs.
    for (SkinCard& c : _skinCards) {
        if (c.button) c.button->active = false;
        if (c.glow) c.glow->active = false;
    }
}

void SkinShop::onEnable() {
    SetupSkinShop();
    if (aniback) aniback->gameObject().setActive(true);
}

void SkinShop::SetupSkinShop() {
    auto& store = SkinShopController::Instance();
    unitsToDisplays.clear();
    // Figures and kinds are paired by position, up to the shorter of the two lists. The kind is
    // written after Init, so the figure and its key in the map agree whatever Init made of the
    // skin.
    for (std::size_t i = 0; i < units.size() && i < _unitDisplays.size(); ++i) {
        const UnitType k = units[i];
        _unitDisplays[i]->Init(store.GetCurrentSkin(k));
        _unitDisplays[i]->unitType = k;
        unitsToDisplays[k] = _unitDisplays[i];
        if (i < kindButtons.size() && kindButtons[i]) {
            kindButtons[i]->onClick.clear();
            kindButtons[i]->onClick.push_back([this, k] {
                PlayButton();
                SelectUnit(k);
            });
        }
    }
    if (_statueDisplay) {
        DisplaySkin(store.GetCurrentBaseSkin(UnitType::STATUE));
        if (kindButtons.size() > units.size() && kindButtons.back()) {
            kindButtons.back()->onClick.clear();
            kindButtons.back()->onClick.push_back([this] {
                PlayButton();
                SelectUnit(UnitType::STATUE);
            });
        }
    }
    // Closes the setup by filling the cards and the panel, so the screen is complete as soon as it
    // is enabled.
    SelectUnit(selectedUnitToSkin);
}

void SkinShop::SelectUnit(UnitType kind) {
    if (_statueDisplay) _statueDisplay->SetSelected(SkinShopController::IsStatueUnitType(kind));
    for (UnitSkinDisplay* d : _unitDisplays) d->SetSelected(d->unitType == kind);
    if (selectedImage) {
        // The markers under "Selected" are named after the kinds in lower case. The one whose name
        // matches is shown and its siblings are hidden; a kind without a marker shows none.
        const std::string name = Lower(to_string(kind));
        for (auto& child : selectedImage->children()) child->active = child->name == name;
    }
    InitSkinCard(kind);
}

void SkinShop::InitSkinCard(UnitType kind) {
    auto& store = SkinShopController::Instance();
    // Hides the cards left from the kind shown before; the loop below turns on one for each skin
    // that has a card.
    Collect();
    if (SelectedSkinpannelTran)
        SelectedSkinpannelTran->rect.sizeDelta.x = SkinShopController::IsStatueUnitType(kind) ? 4000.0f : 300.0f;
    const std::vector<Skin*>* list = store.GetSkins(kind);
    if (!list) return;
    // Sorts a copy by cost, cheapest first, and so leaves the store's own list in its order.
    std::vector<Skin*> skins = *list;
    std::sort(skins.begin(), skins.end(),
              [&store](const Skin* a, const Skin* b) { return store.Cost(a) < store.Cost(b); });
    if (skins.size() > _skinCards.size())
        Log()->error("{} skins of {} for {} cards", skins.size(), to_string(kind), _skinCards.size());
    Skin* current = store.GetCurrentBaseSkin(kind);
    SkinCard* toSelect = nullptr;
    // Stops at the shorter of skins and cards. With 7 skins and 5 cards, the 5 cheapest are shown
    // and the shortage is logged above.
    for (std::size_t i = 0; i < skins.size() && i < _skinCards.size(); ++i) {
        SkinCard& card = _skinCards[i];
        Skin* skin = skins[i];
        if (card.button) card.button->active = true;
        card.skin = skin;
        if (card.skinImage) card.skinImage->color = FamilyColor(skin);
        if (card.name) card.name->text = TitleOf(skin);
        if (card.costDisplay) card.costDisplay->active = !store.IsPurchased(kind, skin->Name());
        const bool worn = skin == current;
        if (card.checkBox) card.checkBox->active = worn;
        if (worn) toSelect = &card;
        if (card.gemCost) card.gemCost->text = std::to_string(store.Cost(skin));
        if (card.button) {
            card.button->onClick.clear();
            // The handler holds the index and looks the card up when clicked, so it picks up
            // whatever skin the card carries at that moment.
            card.button->onClick.push_back([this, i] {
                PlayButton();
                if (i < _skinCards.size()) SelectSkin(_skinCards[i]);
            });
        }
    }
    // A list without the current skin opens its first card.
    if (!toSelect && !skins.empty() && !_skinCards.empty()) toSelect = &_skinCards.front();
    // The panel opens on the worn skin, or on the first card. Afterwards the figures are dressed
    // in the worn skins again, so anything tried on under another kind is undone.
    if (toSelect) SelectSkin(*toSelect);
    SetDisplaysToDefaultSkins();
}

void SkinShop::SelectSkin(SkinCard& card) {
    // The glow is removed everywhere before it is given to the new card, so one card at most is
    // lit.
    for (SkinCard& c : _skinCards)
        if (c.glow) c.glow->active = false;
    if (card.glow) card.glow->active = true;
    selectedSkinPanel.SelectSkin(card.skin);
    DisplaySkin(card.skin);
}

void SkinShop::DisplaySkin(Skin* skin) {
    if (!skin) return;
    // A statue skin goes to the statue display and ends here. Other skins dress the figures of the
    // same kind, and if no figure has that kind nothing changes.
    if (skin->isStatueSkin) {
        if (_statueDisplay) _statueDisplay->Setup(skin);
        return;
    }
    for (UnitSkinDisplay* d : _unitDisplays)
        if (static_cast<std::int32_t>(d->unitType) == skin->unitType) d->Init(skin);
}

void SkinShop::SetDisplaysToDefaultSkins() {
    auto& store = SkinShopController::Instance();
    for (UnitSkinDisplay* d : _unitDisplays) d->Init(store.GetCurrentSkin(d->unitType));
    if (_statueDisplay) _statueDisplay->Setup(store.GetCurrentBaseSkin(UnitType::STATUE));
}

SkinCard* SkinShop::CardOf(const Skin* skin) {
    // Hidden cards keep the skin they last held, so the button must also be active for the card to
    // count.
    for (SkinCard& c : _skinCards)
        if (c.skin == skin && c.button && c.button->active) return &c;
    return nullptr;
}

void SkinShop::ShowCantAfford() {
    if (cantAfford) cantAfford->active = true;
}

void SkinShop::BackButton() {
    PlayButton();
    // Returning to the skin list or to this screen itself would lead in a circle, so openedFrom is
    // used instead. If the shop was entered from "Shop" and the list visited since, Back leads to
    // "Shop". With no scene known it leads to "MainMenu".
    std::string to = previousScene ? previousScene() : std::string();
    if (to == SelectSkinMenu::kScene || to == kScene) to = openedFrom;
    if (to.empty()) to = "MainMenu";
    if (loadScene) loadScene(to);
    else Log()->warn("no way to leave the skin shop");
}

void SkinShop::update() {
    // The counter is rewritten each frame from the shared displayed count, cut to a whole number,
    // so purchases need not update this text themselves.
    if (gems) gems->text = std::to_string(static_cast<std::int64_t>(ShopPresenter::GemsToDisplay()));
    if (buyChestsPanel.root) buyChestsPanel.root->active = buyChestsPanel.ShowsAsPackOffer();
    // The skin list is a scene of its own: not while the shop lies over a battle.
    if (skinListButton_) skinListButton_->active = ActiveSceneName() != "Game";
    // The back key does the same as the back button, sound included.
    if (engine::Input* input = engine::Input::current(); input && input->backKeyDown()) BackButton();
}

void SkinShop::registerComponent() {
    // Registers the two preview components as well, so one call covers the components defined
    // here.
    engine::ComponentRegistry::instance()
        .add<SkinShop>("SkinShop")
        .field("selectedUnitToSkin", &SkinShop::selectedUnitToSkin);
    UnitSkinDisplay::registerComponent();
    StatueSkinDisplay::registerComponent();
}

}  // namespace ardenfall
