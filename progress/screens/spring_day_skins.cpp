/*
 * Fills the festival rows from two parallel field lists and sells the skins they name. start()
 * finds widgets and figures by indexed path, builds the whole row list, then binds the buttons and
 * has Show dress each figure and set its texts and owned state. A tap goes to Buy, which purchases
 * through SkinShopController and switches the row's widgets itself. Rows keep a kind and a name,
 * so SkinOf looks the skin up anew on each use and may yield null.
 */
#include "progress/screens/spring_day_skins.h"

#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/element/element_skin.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "progress/campaign_data.h"
#include "progress/screens/skin_shop.h"
#include "progress/skin_offer.h"
#include "progress/skin_shop_controller.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"

namespace ardenfall {
namespace {

auto Log() { return engine::logger("progress"); }

Skin* SkinOf(const SpringDaySkins::SkinsToPay& row) {
    return SkinShopController::Instance().FindSkin(row.skinableUnit1, row.skinname);
}

}  // namespace

void SpringDaySkins::start() {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    engine::ui::Widget* root = canvas ? &canvas->canvas() : nullptr;
    if (root) {
        skins = root->find("Kinds/Festival/Skins");
        cantAfford = root->find("NotEnoughGems");
        if (auto* close = root->findAs<engine::ui::Button>("NotEnoughGems/Close"))
            close->onClick = {[this] {
                if (cantAfford) cantAfford->active = false;
            }};
    }
    if (skins) skins->active = false;
    // Clearing first keeps a repeated start() from doubling the rows.
    skinsToPays.clear();
    // The shorter list sets the row count: three kinds with two names give two rows, and the third
    // kind is ignored.
    for (std::size_t i = 0; i < rowKinds.size() && i < rowSkins.size(); ++i) {
        SkinsToPay row;
        row.skinableUnit1 = static_cast<UnitType>(rowKinds[i]);
        row.skinname = rowSkins[i];
        const std::string path = "Kinds/Festival/Row" + std::to_string(i);
        if (root) {
            row.button = root->findAs<engine::ui::Button>(path + "/BuyButton");
            row.HasSkin = root->find(path + "/Owned");
            row.cost = root->findAs<engine::ui::Text>(path + "/BuyButton/Price");
            // The power texts are counted by probing. With Power0, Power1 and Power3 in the layout
            // the scan stops at the missing Power2, so Power3 is never used.
            for (std::size_t j = 0;; ++j) {
                auto* t = root->findAs<engine::ui::Text>(path + "/Power" + std::to_string(j));
                if (!t) break;
                row.texts.push_back(t);
            }
        }
        if (auto* o = gameObject().findChild("FestivalFigures/Festival" + std::to_string(i)))
            row.skeletonGraphic = o->getComponent<SkeletonGraphic>();
        skinsToPays.push_back(row);
    }
    // Handlers capture the index, not the row's address, since an address would dangle if the
    // vector were rebuilt; Buy checks the index against the current size.
    for (std::size_t i = 0; i < skinsToPays.size(); ++i) {
        SkinsToPay& row = skinsToPays[i];
        if (row.button) row.button->onClick = {[this, i] { Buy(i); }};
        Show(row);
    }
}

void SpringDaySkins::Show(SkinsToPay& row) {
    Skin* skin = SkinOf(row);
    if (!skin) {
        Log()->error("the festival row {} names no skin of its kind", row.skinname);
        return;
    }
    // For a skin that is not an ElementSkin this is null: the figure keeps its look and all the
    // row's power texts are hidden.
    const auto* element = dynamic_cast<const ElementSkin*>(skin);
    if (row.skeletonGraphic && row.skeletonGraphic->hasSkeleton() && element) {
        auto& skeleton = row.skeletonGraphic->skeleton();
        for (const auto& mapping : element->slotMappings) {
            // Only the first attachment of a mapping is worn; further ones are ignored.
            const std::string name = mapping.attachments.empty() ? std::string() : mapping.attachments.front();
            // A slot or attachment the figure lacks is skipped; the others are still dressed.
            (void)skeleton.setAttachment(mapping.slotName, name);
        }
    }
    const std::vector<std::string> none;
    const auto& lines = element ? element->unitPower : none;
    // Three text widgets and two lines leave the third widget hidden; lines beyond the last widget
    // are not shown.
    for (std::size_t j = 0; j < row.texts.size(); ++j) {
        row.texts[j]->active = j < lines.size();
        if (j < lines.size()) row.texts[j]->text = lines[j];
    }
    const bool owned = SkinShopController::Instance().IsPurchased(skin);
    if (row.button) row.button->active = !owned;
    if (row.HasSkin) row.HasSkin->active = owned;
    // The price sits inside the buy button, which is hidden once the skin is owned, so it is
    // written only for unowned skins.
    if (!owned && row.cost) row.cost->text = std::to_string(SkinShopController::Instance().Cost(skin));
}

bool SpringDaySkins::Buy(std::size_t i) {
    if (i >= skinsToPays.size()) return false;
    SkinsToPay& row = skinsToPays[i];
    auto& store = SkinShopController::Instance();
    Skin* skin = SkinOf(row);
    // An owned skin's row has no buy button: nothing to buy again.
    if (!skin || store.IsPurchased(skin)) return skin != nullptr;
    // Any refusal, whatever its cause, gives the error sound and the cantAfford panel, and leaves
    // the row as it was.
    if (!store.Purchase(row.skinableUnit1, row.skinname, false)) {
        GConfigdata::PlayErrSound();
        if (cantAfford) cantAfford->active = true;
        return false;
    }
    GConfigdata::PlayInterfaceSound("ShopBuy");
    // One number carries both values, the kind in the hundreds: skin type 3 of kind 4 is sent as
    // 403.
    QvCallback::SaveAnaData(5,
                            static_cast<std::int32_t>(SkinOffer::GetSkinType(skin->Name())) +
                                100 * static_cast<std::int32_t>(row.skinableUnit1),
                            CampaignData::BestCampaignProgressOverSaveFiles(), 0);
    // Over the "Game" scene the skin is bought but not put on; the result is still true.
    if (SkinShop::ActiveSceneName() != "Game") store.SetSkin(row.skinableUnit1, row.skinname, true);
    if (row.button) row.button->active = false;
    if (row.HasSkin) row.HasSkin->active = true;
    return true;
}

// Only the two input lists are registered; start() fills the other members.
void SpringDaySkins::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<SpringDaySkins>("SpringDaySkins")
        .field("rowKinds", &SpringDaySkins::rowKinds)
        .field("rowSkins", &SpringDaySkins::rowSkins);
}

}  // namespace ardenfall
