/*
 * Runs the armory screen: it sets up the unit cards, turns taps on locked cards into the unlock
 * panel and shows short timed tips. start prepares the cards and may open one kind straight away;
 * after that update tests each press against the cards and passes a locked one to SelectUnit.
 * Texts and panels are looked up by path on the canvas at each use, so a missing widget just drops
 * that part of the display.
 */
#include "online/armory/armory_panel_host.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "progress/campaign_data.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_images.h"
#include "online/armory/unlock_panel.h"
#include "online/profile/match_data.h"

namespace ardenfall {

namespace {
// Gives null when this object has no canvas, so callers check the result or put it through a
// dynamic_cast, which passes null along.
engine::ui::Widget* Find(const engine::Component& c, const std::string& path) {
    auto* canvas = c.getComponent<engine::ui::CanvasComponent>();
    return canvas ? canvas->canvas().find(path) : nullptr;
}
}  // namespace

void ArmoryPanelHost::InitCards() {
    for (MatchUnit* card : engine::Object::findObjectsOfType<MatchUnit>(true)) {
        if (!card->AddOrDrop || !card->matchUnitImages) continue;
        card->isMax = false;
        card->Init(card->type, true, false, true);
        // Set after Init so that this value is the one that stands. A kind without a record cannot
        // be dragged.
        const UnitLockData* record = UnitLockData::GetUnitConfData(card->type);
        // The row is always shown here, so every usable kind can be dragged.
        card->canDrag = record && record->isUnlock > 0;
    }
    // The second pass takes the cards without an image set, which the first one skipped, and
    // leaves out empty ones.
    for (MatchUnit* card : engine::Object::findObjectsOfType<MatchUnit>(true))
        if (!card->matchUnitImages && card->AddOrDrop && card->type != UnitType::NONE) card->Init(card->type, true, false, true);
    if (matchUnitImages) matchUnitImages->SetImage();
}

MatchUnit* ArmoryPanelHost::ListCardAt(engine::Vec3 world) const {
    for (MatchUnit* card : engine::Object::findObjectsOfType<MatchUnit>()) {
        if (!card->AddOrDrop || card->type == UnitType::NONE) continue;
        const engine::Vec3 c = card->transform().position();
        // The card's rectangle is centred on its position and its edges count as inside: at x 2
        // with a width of 1 it takes 1.5 to 2.5. Depth is ignored, and where cards overlap the
        // first one found wins.
        if (std::abs(world.x - c.x) <= card->rectSize.x / 2 && std::abs(world.y - c.y) <= card->rectSize.y / 2) return card;
    }
    return nullptr;
}

void ArmoryPanelHost::update() {
    engine::Input* input = engine::Input::current();
    engine::Camera* camera = engine::Camera::main();
    if (!input || !camera || !input->getMouseButtonDown(0)) return;
    // While the unlock panel is open it keeps taps from reaching the cards behind it.
    if (unlockPanel && unlockPanel->gameObject().activeSelf()) return;
    const engine::Vec2 w = camera->screenBottomLeftToWorld(input->mousePosition());
    // A tap on a locked card opens its unlock ways; an unlocked one is dragged instead.
    MatchUnit* card = ListCardAt({w.x, w.y, 0});
    if (card && CampaignData::GetUnitUnlockedState(card->type) == 0) SelectUnit(card->type, card);
}

void ArmoryPanelHost::start() {
    if (engine::ui::Widget* tip = Find(*this, tipPanel)) tip->active = false;
    InitCards();
    if (openOnStart != UnitType::NONE) {
        MatchUnit* card = nullptr;
        // The search runs on to the end, so the last matching card is used. With no match the card
        // stays null and SelectUnit still opens the kind.
        for (MatchUnit* c : engine::Object::findObjectsOfType<MatchUnit>(true))
            if (c->type == openOnStart && c->AddOrDrop) card = c;
        SelectUnit(openOnStart, card);
    }
}

void ArmoryPanelHost::SelectUnit(UnitType type, MatchUnit* card) {
    // The title changes for any kind, locked or not; without a card the name is asked for as not a
    // castle.
    if (auto* t = dynamic_cast<engine::ui::Text*>(Find(*this, title)))
        t->text = UnitLockData::GetRoleName(type, card && card->isCastle);
    const UnitLockData* record = UnitLockData::GetUnitConfData(type);
    // Only a kind whose record says 0 goes on to the panel. A tap has also passed the campaign
    // check in update, so both must call the kind locked.
    if (!record || record->isUnlock != 0 || !unlockPanel) return;
    unlockPanel->gameObject().setActive(true);
    unlockPanel->SetType(type, card);
}

void ArmoryPanelHost::ShowUnlockAnimation(UnitType type, bool isCastle) {
    MatchData::Instance().shouldShowInArmory = UnitType::NONE;
}

void ArmoryPanelHost::SetChooseImage(UnitType type) {
    if (matchUnitImages) matchUnitImages->SetImage();
}

void ArmoryPanelHost::ShowTip(const std::string& text) {
    engine::ui::Widget* panel = Find(*this, tipPanel);
    if (auto* t = dynamic_cast<engine::ui::Text*>(Find(*this, tipText))) t->text = text;
    if (!panel) return;
    panel->active = true;
    // Drops the timer of an earlier tip. With tipSeconds at 2, a tip shown 1.5 seconds after
    // another would otherwise vanish after half a second.
    cancelInvoke("HideTip");
    invoke([this] {
        // Looks the panel up again when the timer fires instead of holding a pointer to it in the
        // meantime.
        if (engine::ui::Widget* p = Find(*this, tipPanel)) p->active = false;
    }, tipSeconds, "HideTip");
}

std::string ArmoryPanelHost::ShownTip() const {
    const engine::ui::Widget* panel = Find(*this, tipPanel);
    const auto* t = dynamic_cast<const engine::ui::Text*>(Find(*this, tipText));
    // The text widget keeps its last words after the panel is hidden, so the panel's state decides
    // whether they count as shown.
    return panel && panel->active && t ? t->text : std::string();
}

void ArmoryPanelHost::registerComponent() {
    // The strings are the names the fields are registered under, so renaming a member does not
    // require changing them.
    engine::ComponentRegistry::instance()
        .add<ArmoryPanelHost>("ArmoryPanelHost")
        .field("unlockPanel", &ArmoryPanelHost::unlockPanel)
        .field("matchUnitImages", &ArmoryPanelHost::matchUnitImages)
        .field("tipPanel", &ArmoryPanelHost::tipPanel)
        .field("tipText", &ArmoryPanelHost::tipText)
        .field("title", &ArmoryPanelHost::title)
        .field("openOnStart", &ArmoryPanelHost::openOnStart)
        .field("tipSeconds", &ArmoryPanelHost::tipSeconds);
}

}  // namespace ardenfall
