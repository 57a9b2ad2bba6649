// The formation layout: group after group from front to back, columns of four rows across
// the depth of the field, each unit's waypoint its own goal line plus its place.
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_detail.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

using namespace team_detail;

namespace {

// Held as 64-bit values in 1/4096 units, so the products below have room.
constexpr std::int64_t kTop = BattlefieldPresenter::top;
constexpr std::int64_t kBot = BattlefieldPresenter::bot;
constexpr std::int64_t kDiff = kBot - kTop;

// Height of a row: the middle of its share of the field depth.
std::int64_t RowY(std::int64_t row, std::int64_t unitsInColumn) {
    // Four units stand at 1/8, 3/8, 5/8 and 7/8 of the depth, a single one in the middle.
    // unitsInColumn must not be 0.
    return kTop + (kDiff * row) / unitsInColumn + (kDiff / 2) / unitsInColumn;
}

}  // namespace

void Team::UpdateFormation(bool /*isChange*/, std::int32_t id) {
    // The goal is 0 because each unit's stance adds its own goal line later.
    MoveInFormation(0.0f, false, false, id, nullptr);
    (id == 1 ? lastFormationUpdate : lastFormationUpdate2) = MatchHandle::time();
}

void Team::MoveInFormation(float goalX, bool /*garrison*/, bool /*isFollowTheLeader*/, std::int32_t id,
                           const FormationByStance* formationByStance) {
    const std::int64_t dir = direction;
    std::int64_t columnX = Q12(goalX);
    // Holds the last unit placed in each row during this pass; an empty slot marks the next unit
    // there as the front one.
    rowLeaders.fill(nullptr);
    auto& playerFormations = PlayerFormations(*this, id);
    const auto groupOf = [&](Formation::Group g) -> Formation* {
        if (formationByStance) {
            auto it = formationByStance->formations.find(g);
            return it == formationByStance->formations.end() ? nullptr : it->second;
        }
        auto it = playerFormations.find(g);
        return it == playerFormations.end() ? nullptr : it->second.get();
    };

    bool generalSeen = false;
    std::int32_t columnOffset = 0;
    Unit* previousGroupLast = nullptr;
    const std::int64_t defendLine = Q12(GetDefendPositionX());

    for (Formation::Group g : Formation::formationOrder) {
        Formation* formation = groupOf(g);
        const std::int32_t cols = formation ? formation->FormationCols() : 0;
        Unit* last = nullptr;
        if (formation) {
            const std::vector<Unit*>& list = formation->units;
            const auto size = static_cast<std::int64_t>(list.size());
            for (std::int64_t k = 0; k < size; ++k) {
                Unit* u = list[static_cast<std::size_t>(k)];
                if (!u) continue;
                Ai* ai = u->ai.get();
                // Units outside the formation still get a place, but the next group does not wait
                // behind them.
                if (ai && ai->IsInTheFormation()) last = u;

                const std::int64_t c = k / Formation::UNITS_PER_COLUMN;
                const std::int64_t r = k % Formation::UNITS_PER_COLUMN;
                std::int64_t n = Formation::UNITS_PER_COLUMN;
                // A last column that is not full spreads its units over the whole depth. Six units
                // give a full column of 4, then 2 at 1/4 and 3/4 of the depth; eight leave
                // remainder 0, which means 4.
                if (c == cols - 1) {
                    n = size % Formation::UNITS_PER_COLUMN;
                    if (n == 0) n = Formation::UNITS_PER_COLUMN;
                }
                std::int64_t y = RowY(r, n);
                // The column leans back across the depth of the field.
                const std::int64_t m = kDiff == 0 ? 0 : (y - kBot) * 4096 / kDiff;
                const std::int64_t o = Q12(Formation::GetFormationXOffset(u));
                // Columns stand one unit apart. m runs from 0 at the bottom edge to -4096 at the
                // top, so with an offset of 2 a unit halfway up stands 1 further forward and one
                // at the top 2.
                std::int64_t x = columnX - c * 4096 * dir - (o * m * dir) / 4096;
                // generalSeen is set by bow generals only; the groups after one stand 2 units
                // further back.
                if (generalSeen && g != Formation::Group::GENERALS) x -= dir * 8192;
                if (g == Formation::Group::GENERALS && Kinds::Has(u->type, KindTrait::BowGeneral)) {
                    x -= dir * 4096;
                    // A bow general ignores its list row: the first takes the top row, a later one
                    // the second. This follows the x calculation, so the lean still uses the old
                    // y.
                    y = kTop + (kDiff / 2) / n + (generalSeen ? kDiff / n : 0);
                    generalSeen = true;
                }
                if (ai) {
                    // c > 0 guarantees k >= 4, so the index is valid.
                    ai->unitToFollowInFormation = c > 0 ? list[static_cast<std::size_t>(k - 4)] : nullptr;
                    ai->colInFormation = static_cast<std::int32_t>(c) + columnOffset;
                    ai->unitsInColumn = static_cast<std::int32_t>(n);
                    ai->rowInFormation = static_cast<std::int32_t>(r);
                    ai->formationY = FromQ12(y);
                    // Must be read before rowLeaders is updated at the end of the loop, or no unit
                    // would count as front.
                    ai->isAtFrontOfFormation = rowLeaders[static_cast<std::size_t>(r)] == nullptr;
                }
                if (id != 1) x += dir * 2048;  // team player 2 stands half a unit ahead

                // Centre units gather 1.5 units short of the tower whatever their stance; without
                // a tower the stance decides.
                if (u->isCenter && tower) {
                    x += Q12(tower->Position().x) - dir * 6144;
                } else {
                    switch (u->stance) {
                        case Stance::ATTACK: x += Q12(GetFormationPositionX(id, u)); break;
                        case Stance::DEFEND: x += defendLine; break;
                        // 20480 is 5 units, measured backwards from the wall.
                        case Stance::GARRISON: x += Q12(X(wall)) - dir * 20480; break;
                    }
                }
                if (ai) {
                    ai->SetWaypoint(FromQ12(x), FromQ12(y));
                    // Null for the first group, and also when the group before had no unit in the
                    // formation.
                    ai->unitToStayBehind = previousGroupLast;
                }
                rowLeaders[static_cast<std::size_t>(r)] = u;
            }
        }
        // The next group starts 0.9 further back per column: five units fill two columns and take
        // 1.8. The GENERALS group adds another 0.9, even when empty.
        columnX -= dir * (Q12(GapIfGeneral(g == Formation::Group::GENERALS)) +
                          Q12(static_cast<float>(cols) * Formation::ROW_GAP));
        columnOffset += cols;
        previousGroupLast = last;
    }
}

float Team::GetFormationPositionX(std::int32_t id, const Unit* unit) const {
    if (!unit) return id == 1 ? lastPosition : lastPosition2;
    const Stance playerStance = id == 1 ? stance : stance2;
    // The defend line applies only if neither the unit nor its player is attacking.
    if (unit->stance != Stance::ATTACK && playerStance != Stance::ATTACK) return GetDefendPositionX();
    if (!enemyTeam) return GetDefendPositionX();
    const std::int64_t e = enemyTeam->direction;
    const std::int64_t w = Q12(X(enemyTeam->wall));
    if (tower) return FromQ12(w + e * 16384);
    // Against an army still close to its wall, stop 4 units in front of the wall.
    const std::int64_t a = Q12(enemyTeam->averageMilitaryPositionX);
    // Example with the enemy wall at 40 and direction -1: an army averaging 35 is within 8 units,
    // so the goal is 36; one averaging 30 is met at 30.
    if (enemyTeam->wall && a * e < (w + e * 32768) * e) return FromQ12(w + e * 16384);
    return FromQ12(a);
}

engine::Vec3 Team::GetGarrisonPosition() const {
    const engine::Vec3 p = castle ? castle->transform().position() : engine::Vec3{};
    // One unit behind the castle, against the side's direction.
    return {FromQ12(static_cast<std::int64_t>(Q12(p.x)) - direction * 4096), FromQ12(Q12(p.y)), FromQ12(Q12(p.z))};
}

float Team::GapIfGeneral(bool hadGeneralInThisFormation) {
    return hadGeneralInThisFormation ? Formation::ROW_GAP : 0.0f;
}

float Team::GetYPositionFromRow(std::int32_t row, std::int32_t unitsInColumn) {
    // RowY divides by this count.
    if (unitsInColumn == 0) return 0.0f;
    return FromQ12(RowY(row, unitsInColumn));
}

float Team::GetXOffsetFromY(float /*x*/, float y, const Unit* unit) const {
    // The scale is 4096 squared, so dividing by the depth leaves q in 1/4096. Multiplying by the
    // offset restores the square, which the last line divides out. The result matches the lean in
    // MoveInFormation.
    const std::int64_t yy = FixedPoint::TruncToInt64(static_cast<double>(y) * 16777216.0);
    const std::int64_t b = FixedPoint::TruncToInt64(static_cast<double>(BattlefieldPresenter::BattlefieldBottom) * 16777216.0);
    const std::int64_t q = kBot == kTop ? 0 : (yy - b) / (kBot - kTop);
    const std::int64_t o = -FixedPoint::TruncToInt64(static_cast<double>(Formation::GetFormationXOffset(unit)) * 4096.0);
    return static_cast<float>(static_cast<double>(q * direction * o) / 16777216.0);
}

}  // namespace ardenfall
