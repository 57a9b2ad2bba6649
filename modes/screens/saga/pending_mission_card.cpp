/*
 * Keeps a list of the live map cards and switches a card's canvas by its place on the screen:
 * awake finds the scroll and the canvas and joins the list, fixedUpdate does the culling,
 * onDestroy leaves the list.
 */
#include "modes/screens/saga/pending_mission_card.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_component.h"
#include "modes/screens/saga/missions_scroll.h"

namespace ardenfall {

std::vector<MissionCard*>& MissionCard::All() {
    static std::vector<MissionCard*> cards;
    return cards;
}

void MissionCard::awake() {
    missionsScroll = MissionsScroll::instance;
    canvas = getComponent<engine::ui::CanvasComponent>();
    All().push_back(this);
}

void MissionCard::onDestroy() {
    auto& all = All();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void MissionCard::fixedUpdate() {
    // With no scroll at awake, or no canvas, the card's canvas is left as it is.
    if (!missionsScroll || !canvas) return;
    canvas->setEnabled(WithinCullingBand(missionsScroll->GetRatioOfWorldZUpScreen(transform().position().z)));
}

void MissionCard::registerComponent() {
    engine::ComponentRegistry::instance().add<MissionCard>("MissionCard").field("lvl", &MissionCard::lvl);
}

}  // namespace ardenfall
