/*
 * Builds a card under each slot image on waking, then repaints those cards from the profile's
 * current unit team on request. `matchUnits` runs parallel to `images` and to the team's `types`:
 * index i means the same slot in all three. SetImage works on the cards that awake made, so before
 * awake it has nothing to do. The cards are marked as team cards, which makes their drags take a
 * kind out instead of adding one.
 */
#include "online/armory/match_unit_images.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_panel.h"
#include "online/profile/match_data.h"

namespace ardenfall {

namespace {
void Show(engine::Object* o, bool shown) {
    if (o) o->setActive(shown);
}
}  // namespace

// SetImage divides these by the miner's 0.25, so the bomber's 0.2 gives a factor of 0.8, the
// ripprider's 0.1 gives 0.4, and the two element kinds at 0.5 give 2.
float MatchUnitImages::SlotScale(UnitType kind) {
    switch (kind) {
        case UnitType::BOMBER: return 0.2f;
        case UnitType::RIPPRIDER: return 0.1f;
        case UnitType::ELEMENT_FIRE:
        case UnitType::ELEMENT_AIR: return 0.5f;
        default: return 0.25f;
    }
}

void MatchUnitImages::awake() {
    // A second call would add another set of cards under the same images. The copy constructor
    // leaves `made_`, `images` and `matchUnits` out, so a copied row builds its own.
    if (made_) return;
    made_ = true;
    if (images.empty())
        for (const std::string& path : imagePaths) images.push_back(gameObject().findChild(path));
    const UnitTeam& team = MatchData::Instance().GetCurUnitTeam();
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (!images[i] || !matchUnitObject) {
            // The empty entry keeps later cards at their slot's index.
            matchUnits.push_back(nullptr);
            continue;
        }
        engine::Object& made = engine::Object::instantiate(*matchUnitObject, &images[i]->transform());
        made.transform().setLocalPosition({0, 0, 0});
        made.transform().setLocalScale({1, 1, 1});
        auto* card = made.getComponent<MatchUnit>();
        matchUnits.push_back(card);
        if (!card) continue;
        // The card needs both links for its drags: without the row its hit tests return false, and
        // without the panel a drop changes nothing.
        card->matchUnitImages = this;
        card->matchUnitPanel = matchUnitPanel;
        card->AddOrDrop = false;
        card->canDrag = true;
        if (i < team.types.size()) card->type = team.types[i];
    }
    Show(Light, false);
    Show(smallLight, false);
    Show(Drop, false);
    Show(DropEffect, false);
}

void MatchUnitImages::SetImage() {
    const UnitTeam& team = MatchData::Instance().GetCurUnitTeam();
    for (std::size_t i = 0; i < matchUnits.size(); ++i) {
        MatchUnit* card = matchUnits[i];
        if (!card) continue;
        // A slot past the team's end and a slot holding NONE are both hidden; the card stays in
        // the list and is switched on again once its slot has a kind.
        if (i >= team.types.size() || team.types[i] == UnitType::NONE) {
            card->type = i < team.types.size() ? team.types[i] : UnitType::NONE;
            card->gameObject().setActive(false);
            continue;
        }
        card->type = team.types[i];
        card->gameObject().setActive(true);
        card->UpdatePreview(true, false);
        card->HideState();
        card->HideUpgrade();
        // The slot scales are for a card whose kinds stand at 0.25: ours stand at the template's.
        card->SetScale(SlotScale(card->type) / SlotScale(UnitType::MINER));
    }
}

void MatchUnitImages::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<MatchUnitImages>("MatchUnitImages")
        .field("imagePaths", &MatchUnitImages::imagePaths)
        .field("matchUnitObject", &MatchUnitImages::matchUnitObject)
        .field("Light", &MatchUnitImages::Light)
        .field("smallLight", &MatchUnitImages::smallLight)
        .field("Drop", &MatchUnitImages::Drop)
        .field("matchUnitPanel", &MatchUnitImages::matchUnitPanel)
        .field("DropEffect", &MatchUnitImages::DropEffect)
        .field("rectSize", &MatchUnitImages::rectSize)
        .field("dropSize", &MatchUnitImages::dropSize);
}

}  // namespace ardenfall
