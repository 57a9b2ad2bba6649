// The unit card's drags: a list card is dropped on the unit-team row to add its kind, a team
// card on the drop zone to take its kind out. Positions are world positions (the row, the
// list and the drop zone need not share a parent); sizes are world units at scale 1.
#include <algorithm>
#include <cmath>

#include "battle/core/tables/unit_lock_data.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_images.h"
#include "online/armory/match_unit_panel.h"
#include "online/profile/match_data.h"

namespace ardenfall {

namespace {
// The lights and the drop zone may be left unset in a template, so a null object is passed over.
void Show(engine::Object* o, bool shown) {
    if (o) o->setActive(shown);
}
void MoveTo(engine::Object& o, engine::Vec3 p) { o.transform().setPosition(p); }
}  // namespace

// An unknown kind, a card with `canDrag` off or a record still at 0 returns before anything is
// stored. Otherwise this saves the place, sibling index and pointer that Drag and EndDrag work
// from.
void MatchUnit::BeginDrag(engine::Vec3 pointer) {
    const UnitLockData* record = UnitLockData::GetUnitConfData(type);
    if (!record || !canDrag || record->isUnlock == 0) return;
    // Copied from the record because Drag and EndDrag test the card's own `isUnlock`.
    isUnlock = record->isUnlock;
    // Read before setAsLastSibling below moves the card to the end; EndDrag uses it to restore the
    // card's place among its siblings.
    index = transform().siblingIndex();
    beginPos = transform().position();
    beginMousePos = pointer;
    isDraging = true;
    if (AddOrDrop) {
        HideUpgrade();
        // The copy stands in the list where the card was while the card itself travels.
        if (matchUnitPanel && matchUnitPanel->DragMatchUnit) {
            MatchUnit& copy = *matchUnitPanel->DragMatchUnit;
            copy.gameObject().setActive(true);
            MoveTo(copy.gameObject(), beginPos);
            copy.type = type;
            copy.canUseUpgrade = canUseUpgrade;
            copy.UpdatePreview(true, false);
            copy.HideState();
        }
        rectArea = matchUnitImages ? &matchUnitImages->gameObject() : nullptr;
    } else {
        const UnitTeam& team = MatchData::Instance().GetCurUnitTeam();
        const auto at = std::find(team.types.begin(), team.types.end(), type);
        // The first slot that holds the kind, or -1 when the team lacks it: a kind third in the
        // list gives 2.
        id = at == team.types.end() ? -1 : static_cast<std::int32_t>(at - team.types.begin());
        if (matchUnitImages) Show(matchUnitImages->Drop, true);
        rectArea = matchUnitImages ? matchUnitImages->Drop : nullptr;
    }
    rectAreaUnit = rectSize;
    transform().setAsLastSibling();
}

void MatchUnit::Drag(engine::Vec3 pointer) {
    if (!canDrag || isUnlock == 0) return;
    // The card keeps its distance to the pointer instead of jumping under it: a card at x 2
    // grabbed at 2.5 stands at 4 - 2.5 + 2 = 3.5 once the pointer reaches 4. Depth stays as it was
    // at the start.
    MoveTo(gameObject(), {pointer.x - beginMousePos.x + beginPos.x, pointer.y - beginMousePos.y + beginPos.y, beginPos.z});
    if (!matchUnitImages) return;
    if (!AddOrDrop) {
        Show(matchUnitImages->DropEffect, true);
        return;
    }
    if (IsInImage()) {
        const std::int32_t slot = GetImagePos();
        // GetImagePos bounds the slot by the team's size, not by the number of images, so it is
        // checked again before indexing.
        if (matchUnitImages->smallLight && slot < static_cast<std::int32_t>(matchUnitImages->images.size()) &&
            matchUnitImages->images[static_cast<std::size_t>(slot)]) {
            engine::Object& light = *matchUnitImages->smallLight;
            const engine::Vec3 l = light.transform().position();
            light.transform().setPosition(
                {matchUnitImages->images[static_cast<std::size_t>(slot)]->transform().position().x, l.y, l.z});
            light.setActive(true);
        }
    } else {
        Show(matchUnitImages->Light, false);
        Show(matchUnitImages->smallLight, false);
    }
}

// The drop is judged by where the last Drag left the card; `pointer` is not read. The hit tests
// and the panel calls therefore come before MoveTo, which would otherwise have them test the card
// at its old place.
void MatchUnit::EndDrag(engine::Vec3 pointer) {
    if (!canDrag || isUnlock == 0) return;
    isDraging = false;
    transform().setSiblingIndex(index);
    if (AddOrDrop) {
        if (IsInImage() && matchUnitPanel) matchUnitPanel->ChooseUnit(this, GetImagePos());
        (void)InitUpgradeButtons();
        if (matchUnitPanel && matchUnitPanel->DragMatchUnit) matchUnitPanel->DragMatchUnit->gameObject().setActive(false);
        MoveTo(gameObject(), beginPos);
        if (matchUnitImages) {
            Show(matchUnitImages->Light, false);
            Show(matchUnitImages->smallLight, false);
        }
    } else {
        if (IsInDrop() && matchUnitPanel) matchUnitPanel->UpdateUnit(this);
        if (matchUnitImages) {
            Show(matchUnitImages->Drop, false);
            Show(matchUnitImages->DropEffect, false);
        }
        MoveTo(gameObject(), beginPos);
    }
}

// With the default sizes (card 1 by 1, row 8 by 1.6) the card counts while its centre is less than
// 2.25 to either side of the row's, 0.65 above it and 1.05 below it.
bool MatchUnit::IsInImage() const {
    if (!matchUnitImages) return false;
    const engine::Vec3 c = transform().position();
    const engine::Vec3 r = matchUnitImages->transform().position();
    const engine::Vec3 cs = rectSize, rs = matchUnitImages->rectSize;
    // Half the row's height counts below it, a quarter everywhere else.
    return c.x - cs.x / 4 < r.x + rs.x / 4 && c.x + cs.x / 4 > r.x - rs.x / 4 && c.y - cs.y / 4 < r.y + rs.y / 4 &&
           c.y + cs.y / 4 > r.y - rs.y / 2;
}

// Turns the card's centre into a slot, each one twelfth of the row's width. On a row 8 wide, a
// card 0.5 right of the centre gives (0.5 + 2) / 4 * 6 = 3.75, so slot 3. The clamp keeps the
// result within the current team; an empty team gives 0.
std::int32_t MatchUnit::GetImagePos() const {
    if (!matchUnitImages) return 0;
    const engine::Vec3 c = transform().position();
    const engine::Vec3 r = matchUnitImages->transform().position();
    const float w = matchUnitImages->rectSize.x;
    const auto slot = static_cast<std::int32_t>(std::floor((c.x - r.x + w / 4) / (w / 2) * 6));
    const auto size = static_cast<std::int32_t>(MatchData::Instance().GetCurUnitTeam().types.size());
    return std::clamp(slot, 0, std::max(0, size - 1));
}

// Full rectangles are compared here, and touching edges do not count: a 1 by 1 card and the
// default 3 by 1.2 zone overlap while the centres are less than 2 apart sideways and 1.1 in
// height.
bool MatchUnit::IsInDrop() const {
    if (!matchUnitImages || !matchUnitImages->Drop) return false;
    const engine::Vec3 c = transform().position();
    const engine::Vec3 z = matchUnitImages->Drop->transform().position();
    const engine::Vec3 cs = rectSize, zs = matchUnitImages->dropSize;
    return c.x - cs.x / 2 < z.x + zs.x / 2 && c.x + cs.x / 2 > z.x - zs.x / 2 && c.y - cs.y / 2 < z.y + zs.y / 2 &&
           c.y + cs.y / 2 > z.y - zs.y / 2;
}

}  // namespace ardenfall
