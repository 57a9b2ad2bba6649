/*
 * Carries the pointer to the cards and applies what their drops ask for. Each frame update finds
 * or keeps the dragged card and calls its BeginDrag, Drag or EndDrag. EndDrag in turn calls back
 * into ChooseUnit for a list card or UpdateUnit for a team card, which change the team in
 * MatchData, refresh the armory screen and save. The card made in awake is the copy that stands in
 * the list during a drag.
 */
#include "online/armory/match_unit_panel.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "online/armory/armory_screen_port.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_images.h"
#include "online/profile/match_data.h"
#include "platform/prefs/game_prefs.h"
#include "services/gconfig_data.h"

namespace ardenfall {

namespace {
constexpr const char* kDropSound = "ShopBuy";
}  // namespace

void MatchUnitPanel::awake() {
    // Without a template `DragMatchUnit` stays null, and BeginDrag then goes on without a copy.
    if (DragMatchUnit || !DragMatchUnitObject) return;
    engine::Object& made = engine::Object::instantiate(*DragMatchUnitObject, Panel ? &Panel->transform() : nullptr);
    made.transform().setLocalScale({1, 1, 1});
    DragMatchUnit = made.getComponent<MatchUnit>();
    if (DragMatchUnit) {
        DragMatchUnit->isMax = false;
        // Keeps the copy from being picked up itself, as CardUnderPointer passes over cards with
        // `canDrag` off.
        DragMatchUnit->canDrag = false;
        DragMatchUnit->HideState();
        DragMatchUnit->HideUpgrade();
    }
    made.setActive(false);
}

void MatchUnitPanel::start() {
    // On the desktop (not an Android device) the page edges come in clear of the screen edge.
    if (lefttrans) lefttrans->transform().translate({30, 0, 0});
    if (Righttrans) Righttrans->transform().translate({-30, 0, 0});
}

void MatchUnitPanel::Tip(const std::string& text) {
    if (ArmoryScreenPort* armory = ArmoryScreenPort::Of(newArmoryMenu)) armory->ShowTip(text);
}

void MatchUnitPanel::Refresh(UnitType kind) {
    if (ArmoryScreenPort* armory = ArmoryScreenPort::Of(newArmoryMenu)) armory->SetChooseImage(kind);
}

// The tests run in order, so a drop on slot 0 gets the miner's tip whatever the kind. A refusal
// leaves the team alone but still goes on to the refresh and the save.
void MatchUnitPanel::ChooseUnit(MatchUnit* card, std::int32_t id) {
    if (!card) return;
    const UnitType kind = card->type;
    MatchData& profile = MatchData::Instance();
    // The team and the profile land in one commit: a choice is never half saved.
    GamePrefs::OneCommit together;
    if (id == 0 || kind == UnitType::MINER) {
        GConfigdata::PlayErrSound();
        Tip(kMinerStays);
    } else if (kind == UnitType::NOKTARIS) {
        Tip(kNoktarisJoins);
    } else if (card->IsSelected()) {
        GConfigdata::PlayErrSound();
        Tip(kAlreadyChosen);
    } else {
        GConfigdata::PlayInterfaceSound(kDropSound);
        profile.SetUnits(kind, id);
    }
    Refresh(kind);
    profile.Save();
}

void MatchUnitPanel::UpdateUnit(MatchUnit* card) {
    if (!card) return;
    const UnitType kind = card->type;
    // The miner is turned away before the commit opens, so nothing is refreshed or saved.
    if (kind == UnitType::MINER) {
        GConfigdata::PlayErrSound();
        Tip(kMinerStays);
        return;
    }
    MatchData& profile = MatchData::Instance();
    GamePrefs::OneCommit together;
    const UnitTeam& team = profile.GetCurUnitTeam();
    if (auto at = std::find(team.types.begin(), team.types.end(), kind); at != team.types.end()) {
        GConfigdata::PlayErrSound();
        // The slot is given NONE by its index instead of the entry being erased here; SetImage
        // hides a slot that holds NONE. A kind not in the team skips this.
        profile.SetUnits(UnitType::NONE, static_cast<std::int32_t>(at - team.types.begin()));
    }
    Refresh(kind);
    profile.Save();
}

// Gives the origin when there is no input or no camera.
engine::Vec3 MatchUnitPanel::PointerWorld() const {
    engine::Input* input = engine::Input::current();
    engine::Camera* camera = mainCamera ? mainCamera : engine::Camera::main();
    if (!input || !camera) return {};
    const engine::Vec2 w = camera->screenBottomLeftToWorld(input->mousePosition());
    return {w.x, w.y, 0};
}

// Where cards overlap, the last one found wins. Edges count: a card 1 wide at x 2 takes pointers
// from 1.5 to 2.5. A locked card can be returned too; its BeginDrag does the refusing.
MatchUnit* MatchUnitPanel::CardUnderPointer(engine::Vec3 pointer) const {
    MatchUnit* found = nullptr;
    for (MatchUnit* card : engine::Object::findObjectsOfType<MatchUnit>()) {
        if (!card->canDrag || card == DragMatchUnit || !card->gameObject().activeInHierarchy()) continue;
        const engine::Vec3 c = card->transform().position();
        if (std::abs(pointer.x - c.x) <= card->rectSize.x / 2 && std::abs(pointer.y - c.y) <= card->rectSize.y / 2)
            found = card;
    }
    return found;
}

void MatchUnitPanel::update() {
    engine::Input* input = engine::Input::current();
    if (!input) return;
    const engine::Vec3 pointer = PointerWorld();
    MatchUnit* card = dragging_.get();
    if (!card && input->getMouseButtonDown(0)) {
        card = CardUnderPointer(pointer);
        // The card is held until the release even if BeginDrag refuses, so no other card is picked
        // up during the same press.
        dragging_ = card;
        if (card) card->BeginDrag(pointer);
    } else if (card && input->getMouseButton(0)) {
        card->Drag(pointer);
    } else if (card) {
        // Let go before EndDrag, whose panel calls may refresh the screen, so no drag is on record
        // while they run.
        dragging_.reset();
        card->EndDrag(pointer);
    }
}

void MatchUnitPanel::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MatchUnitPanel>("MatchUnitPanel")
        .field("DragMatchUnitObject", &MatchUnitPanel::DragMatchUnitObject)
        .field("Panel", &MatchUnitPanel::Panel)
        .field("newArmoryMenu", &MatchUnitPanel::newArmoryMenu)
        .field("mainCamera", &MatchUnitPanel::mainCamera)
        .field("lefttrans", &MatchUnitPanel::lefttrans)
        .field("Righttrans", &MatchUnitPanel::Righttrans);
}

}  // namespace ardenfall
