// Text compression and rebuilding a side from its snapshot.

#include "battle/core/match/status_synchronization.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/statue.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/bow_state.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/transform.h"
#include "platform/compress/gzip.h"
#include "platform/compress/text_compression.h"
#include "platform/prefs/broken_record.h"
#include "startup/cache/pools.h"

namespace ardenfall {
namespace {

// Id 1 means the friendly side and any other value the enemy side. The result is null when no
// battle is controlled or that side is not there, which the callers turn into a failed result.
Team* SideOf(std::int32_t teamId) {
    Battle* gc = Battle::Controlled();
    if (!gc) return nullptr;
    return teamId == 1 ? gc->FriendlyTeam : gc->EnemyTeam;
}

const char* ArrowEffectFor(UnitType shooter) {
    switch (shooter) {
        case UnitType::RARUZEZE:
        case UnitType::RARUZEZE_GOLD:
        case UnitType::RARUZEZE_ELITE:
        case UnitType::RARUZEZE_DERAROV:
        case UnitType::DERAROV:
        case UnitType::SPEAROS:
            return "Spear";
        case UnitType::ZOMBIE_THROWER:
            return "Guts";
        case UnitType::ASHEN_GIANT:
            return "Stone";
        default:
            return "Arrow";
    }
}

// Makes an arrow when no makeArrow hook is set. The entry's type must be present, which
// SetMatchInfo checks beforehand. Null comes back when the pool gives nothing or the object has no
// Arrow component, and the side is then left unchanged.
Arrow* PooledArrow(Team& side, const ArrowSnapshot& a, Unit* shooter) {
    engine::Object* o = Pools::GetEffect(ArrowEffectFor(static_cast<UnitType>(*a.type)));
    Arrow* arrow = o ? o->getComponent<Arrow>() : nullptr;
    if (!arrow) return nullptr;
    arrow->team = &side;
    side.arrows.push_back(arrow);
    return arrow;
}

// Restores layer k of a unit: first its current state, then the one queued behind it. A layer
// without a saved state keeps what the freshly built unit has there. The queued state needs a
// state already on the layer, so it is dropped when there is none.
void ApplyLayer(Unit& u, int k, const LayerSnapshot& l, const LayerSnapshot& next, StatusSynchronization& sync) {
    const auto layer = static_cast<std::size_t>(k);
    (void)layer;
    std::function<void()> hit;
    Unit* unit = &u;
    if (l.statue) {
        if (!u.unitStatus) u.unitStatus = std::make_unique<UnitStatus>(u.type, u.id);
        // "isAction" is the layer's landed-blow flag. An attack keeps its blow whether or not
        // it has landed, and the flag comes back with it, so a restored attack neither
        // strikes twice nor loses a blow still to come.
        const auto state = static_cast<UnitStatus::UnitState>(*l.statue);
        const bool attack = state == UnitStatus::ATTACK || state == UnitStatus::ATTACK_SECEND ||
                            state == UnitStatus::ATTACK_WHILEBLOCK;
        if (attack || l.isAction.value_or(false)) hit = [unit] { unit->Hit(); };
        u.unitStatus->SetState(static_cast<UnitStatus::UnitState>(*l.statue), l.name.value_or(""), l.endTime.value_or(0),
                               k, l.isLong.value_or(false), l.eventTime.value_or(0), hit, l.timeScale.value_or(1.0f),
                               l.pos.value_or(0));
        // SetState takes neither the elapsed time nor the landed flag, so both are written to the
        // layer's record after it. A missing time keeps the value SetState left; a missing flag
        // counts as not landed.
        if (UnitStateList* r = u.unitStatus->GetUnitState(k)) {
            r->currentTime = l.time.value_or(r->currentTime);
            r->isAction = l.isAction.value_or(false);
        }
        // The figure follows the rules' state and is optional: a unit without one has its status
        // restored all the same. Saved times are in 1/4096 s and the track wants seconds, so a
        // time of 2048 resumes the animation at 0.5.
        if (sync.playTrack && u.skeletonAnimation) {
            sync.playTrack(u, k, l.name.value_or(""), l.isLong.value_or(false), l.timeScale.value_or(1.0f),
                           static_cast<float>(l.time.value_or(0)) / 4096.0f);
        }
    }
    if (next.statue && u.unitStatus && u.unitStatus->GetUnitState(k)) {
        std::function<void()> nextHit;
        if (next.isAction.value_or(false)) nextHit = [unit] { unit->Hit(); };
        if (sync.queueTrack && u.skeletonAnimation) {
            sync.queueTrack(u, k, next.name.value_or(""), next.isLong.value_or(false),
                            std::trunc(static_cast<float>(next.time.value_or(0))));
        }
        u.unitStatus->AddState(static_cast<UnitStatus::UnitState>(*next.statue), 0, next.endTime.value_or(0), k,
                               next.isLong.value_or(false), next.eventTime.value_or(0), nextHit,
                               next.timeScale.value_or(1.0f), next.name.value_or(""), next.pos.value_or(0));
    }
}

}  // namespace

// ---------------------------------------------------------------- figures of rebuilt units

void StatusSynchronization::PlayOnFigure(Unit& u, int track, const std::string& name, bool loop, float timeScale,
                                         float time) {
    SkeletonAnimation* figure = u.skeletonAnimation;
    if (!figure || !figure->hasSkeleton() || track < 0) return;
    platform::AnimationState& state = figure->state();
    // Cleared first, so the restored animation is not mixed in from the set-up pose.
    state.clearTrack(track);
    // An empty name leaves the track cleared, with nothing playing on it. An animation the
    // skeleton does not have ends the same way, with only a debug line, since the unit's rules do
    // not depend on its figure here.
    if (!name.empty()) {
        if (platform::TrackEntry* entry = state.setAnimation(track, name, loop)) {
            entry->timeScale = timeScale;
            entry->setTrackTime(time);
        } else {
            engine::logger("match")->debug("snapshot: unit {} has no animation \"{}\"", u.id, name);
        }
    }
    figure->refreshPose();
}

void StatusSynchronization::QueueOnFigure(Unit& u, int track, const std::string& name, bool loop, float delay) {
    SkeletonAnimation* figure = u.skeletonAnimation;
    if (!figure || !figure->hasSkeleton() || track < 0 || name.empty()) return;
    // During a running match nothing is queued on the figure. ApplyLayer still adds the queued
    // state to the unit's status, so this affects only what is drawn.
    if (MatchManager::instance().isOnMatch) return;
    figure->state().addAnimation(track, name, loop, delay);
}

StatusSynchronization& StatusSynchronization::instance() { return Battle::Current().sync(); }

namespace {
const engine::ResetRegistrar resetEntry("StatusSynchronization", &StatusSynchronization::Reset);
}  // namespace

// Assigning a fresh object resets the non-static members in place, so references handed out by
// instance() stay valid. The limits are static and untouched by that assignment, which is why they
// get a line of their own.
void StatusSynchronization::Reset() {
    auto& s = instance();
    s = StatusSynchronization{};
    limits = SnapshotLimits{};
}

// ---------------------------------------------------------------- compression

// The fastest level: snapshots are packed while the match runs, and on this repetitive
// text it is barely larger than the default.
std::string StatusSynchronization::GZipCompressString(std::string_view text) {
    return platform::compressToText(text, platform::kFastestCompressionLevel);
}

engine::Result<std::string> StatusSynchronization::GZipDecompressString(std::string_view text) {
    return platform::decompressFromText(text);
}

// Works with Decompress. The string pair above goes through compressToText and decompressFromText
// instead, so data must be unpacked by the same pair that packed it.
std::string StatusSynchronization::Compress(std::string_view bytes) {
    return platform::gzipCompress(bytes, platform::kFastestCompressionLevel);
}

engine::Result<std::string> StatusSynchronization::Decompress(std::string_view bytes) {
    return platform::gzipDecompress(bytes);
}

// ---------------------------------------------------------------- snapshots

engine::Result<std::string> StatusSynchronization::GetMatchInfo(std::int32_t teamId) const {
    const Team* side = SideOf(teamId);
    if (!side) return engine::fail("snapshot: no side " + std::to_string(teamId) + " in this battle");
    return TeamSnapshot::Capture(*side).ToText();
}

engine::Result<std::string> StatusSynchronization::GetPackedMatchInfo(std::int32_t teamId) const {
    const Team* side = SideOf(teamId);
    if (!side) return engine::fail("snapshot: no side " + std::to_string(teamId) + " in this battle");
    // A full side's text is a few hundred kilobytes: each thread keeps its capture and text
    // buffers instead of mapping fresh pages for every snapshot sent.
    thread_local TeamSnapshot capture;
    thread_local std::string text;
    TeamSnapshot::CaptureInto(*side, capture);
    // AppendText adds to what is there, so the previous snapshot has to be emptied out first;
    // clear() does this while the buffer's memory stays in use. The packed result is a string of
    // its own and does not refer to the buffer.
    text.clear();
    capture.AppendText(text);
    return GZipCompressString(text);
}

// An empty result means either that nothing is stored under the key or that the text could not be
// read. The parse serves only as a test: the caller gets the text itself, and SetMatchInfo parses
// it again under the same limits.
std::string StatusSynchronization::StoredSnapshot(platform::PreferencesStore& prefs, const std::string& key) const {
    std::string text = prefs.getString(key);
    if (text.empty()) return text;
    auto read = TeamSnapshot::FromText(text, limits);
    if (read) return text;
    std::string saveError;
    // A failed save only lengthens the warning; the caller gets an empty text in either case.
    const std::string aside = platform::keepBrokenRecordAside(prefs, key, &saveError);
    engine::logger("match")->warn("stored snapshot \"{}\" does not read ({}); kept as \"{}\", the side stays as it is{}",
                                  key, read.error(), aside, saveError.empty() ? "" : "; saving failed: " + saveError);
    return {};
}

// The whole text is parsed before the side is touched, so a rejected snapshot changes nothing.
engine::Status StatusSynchronization::SetMatchInfo(std::string_view snapshot, std::int32_t teamId) {
    auto read = TeamSnapshot::FromText(snapshot, limits);
    if (!read) {
        engine::logger("match")->warn("snapshot for side {} rejected: {}", teamId, read.error());
        return engine::fail(read.error());
    }
    return SetMatchInfo(*read, teamId);
}

// Applies a snapshot to a side in a fixed order: plain figures, units, formation times, build
// queue, arrows. Arrows come after the units because they look up their shooters among them. A
// field missing from the snapshot keeps the side's present value. Success means that the side was
// found: single units, queue entries or arrows may still have been skipped.
engine::Status StatusSynchronization::SetMatchInfo(const TeamSnapshot& s, std::int32_t teamId) {
    Team* side = SideOf(teamId);
    if (!side) return engine::fail("snapshot: no side " + std::to_string(teamId) + " in this battle");
    Team& t = *side;
    if (s.state) t.stance = static_cast<Team::Stance>(*s.state);
    if (s.gold) t.Gold(*s.gold);
    if (s.pop) t.Population(*s.pop);
    if (s.militaryPopulation) t.militaryPopulation = *s.militaryPopulation;
    if (s.lastProjectileLaunchTime) t.lastProjectileLaunchTime = *s.lastProjectileLaunchTime;
    if (s.timeOfStanceChange) t.timeOfStanceChange = *s.timeOfStanceChange;
    if (s.lastTeamDamagedTime) t.lastTeamDamagedTime = *s.lastTeamDamagedTime;
    if (s.lastTeamAgroedTime) t.lastTeamAgroedTime = *s.lastTeamAgroedTime;
    if (s.lastPosition) t.lastPosition = *s.lastPosition;
    if (s.lastAttackX) t.lastAttackX = *s.lastAttackX;
    if (s.averageMilitaryPositionX) t.averageMilitaryPositionX = *s.averageMilitaryPositionX;

    if (s.units) {
        // Each group keeps its key but gets an empty formation, so the layout starts anew for the
        // rebuilt units instead of carrying over the places of the units being replaced.
        for (auto* groups : {&t.formations, &t.formations1, &t.formations2}) {
            for (auto& [group, formation] : *groups) formation = std::make_unique<Formation>();
        }
        // Without a saved selection, -100 is passed and compared with the unit ids like any other
        // number, so it selects nothing unless a unit carries that very id.
        SetUnitInfo(*s.units, t, s.unitSelected.value_or(-100));
    }
    // After the units: building them lays the formation out again, which stamps these.
    if (s.lastFormationUpdate) t.lastFormationUpdate = *s.lastFormationUpdate;
    if (s.nextFormationUpdateDelay) t.nextFormationUpdateDelay = *s.nextFormationUpdateDelay;

    if (s.buildQueue) {
        // The queue and its per-kind counts are emptied together and refilled together below. Two
        // ARCHER entries and one entry of a kind without a unit record give a queue of two and a
        // count of 2 for ARCHER.
        t.buildQueue.clear();
        t.numberOfUnitsInBuildQueues.clear();
        for (const QueueSnapshot& q : *s.buildQueue) {
            if (!q.type) continue;
            const auto kind = static_cast<UnitType>(*q.type);
            // The queue takes only what it could have taken itself: a kind without a unit
            // record would come due with nothing to build it from.
            if (!UnitLockData::GetUnitConfData(kind)) {
                engine::logger("match")->warn("snapshot: side {} queue entry {} skipped: no unit record", t.direction,
                                              to_string(kind));
                continue;
            }
            t.buildQueue.push_back({kind, q.timeRemaining.value_or(0.0f), q.buildTime.value_or(0.0f)});
            // The per-kind count follows the queue, so cancelling and the build buttons agree with it.
            ++t.numberOfUnitsInBuildQueues[kind];
        }
    }

    if (s.arrows) {
        const std::vector<Arrow*> old = t.arrows;  // SetInActive takes each off the list
        for (Arrow* a : old) {
            if (a) a->SetInActive();
        }
        // Null entries are passed over by the loop above, so the list is emptied explicitly before
        // the snapshot's arrows go in.
        t.arrows.clear();
        for (const ArrowSnapshot& a : *s.arrows) {
            // Only arrows still in flight are rebuilt: stopped and rebounded ones are left out,
            // and an entry without a type gives nothing to choose the effect by.
            if (!a.type || a.hasStopped.value_or(false) || a.isRebouned.value_or(false)) continue;
            Unit* shooter = nullptr;
            if (a.unit) {
                // The shooter is found by its saved id, which the rebuilt units already carry at
                // this point. If it is no longer among the side's units, the arrow is still made,
                // with a null shooter.
                for (Unit* u : t.units) {
                    if (u && u->id == *a.unit) {
                        shooter = u;
                        break;
                    }
                }
            }
            Arrow* arrow = makeArrow ? makeArrow(t, a, shooter) : PooledArrow(t, a, shooter);
            if (!arrow) continue;
            // A missing coordinate becomes 0 here, whereas a missing launch height or damage keeps
            // the value the arrow came with.
            arrow->transform().setPosition({a.x.value_or(0.0f), a.y.value_or(0.0f), 0.0f});
            arrow->launchY = a.launchY.value_or(arrow->launchY);
            // Velocities are saved as floats but the physics body works in fixed point with 4096
            // to the unit, so 1.5 becomes 6144. The value is handed over only while a match is on
            // and the arrow has a body.
            const FixedPoint::VInt2 v(FixedPoint::FloatToQ12(a.velocityX.value_or(0.0f)),
                                      FixedPoint::FloatToQ12(a.velocityY.value_or(0.0f)));
            if (arrow->analogPhysics && MatchManager::instance().isOnMatch) arrow->analogPhysics->velocity = v;
            arrow->damage = a.damage.value_or(arrow->damage);
            // A pooled arrow may still carry these marks from an earlier flight. Entries with
            // either mark set were skipped above, so both are false for every arrow rebuilt here.
            arrow->hasStopped = false;
            arrow->isRebouned = false;
        }
    }
    return {};
}

// Replaces a side's units by those of a snapshot. Old units are switched off and dropped from the
// lists, new ones are built in the snapshot's order and given their saved fields, and at the end
// the military count and the id counter are put right. The statue is the exception: it is kept and
// only updated.
void StatusSynchronization::SetUnitInfo(const std::vector<UnitSnapshot>& units, Team& t, std::int32_t selectedId) {
    // Let go of the steered units first: they are about to be switched off.
    t.UnitSelected(nullptr);
    t.UnitSelected2(nullptr);
    // The rebuilt units cost no population, military included: the snapshot's own count
    // (applied before the units) stands.
    const std::int32_t military = t.militaryPopulation;
    Unit* statue = t.statue;
    for (Unit* u : t.units) {
        if (u && u != statue) u->gameObject().setActive(false);
    }
    t.units.clear();
    t.unitsTeam1.clear();
    t.unitsTeam2.clear();

    const bool local = t.direction == MatchManager::instance().teamId;
    std::vector<Unit*> minions;
    for (const UnitSnapshot& s : units) {
        if (!s.type) continue;
        const auto kind = static_cast<UnitType>(*s.type);
        Unit* u = nullptr;
        if (kind == UnitType::STATUE) {
            u = statue;
            // The statue is not built anew, so it has to be put back into the emptied list by
            // hand.
            if (u) t.units.push_back(u);
        } else {
            // The hook, when set, takes the place of the side's own building. If neither yields a
            // unit, the entry is logged and skipped and the rest of the snapshot still goes in.
            u = buildUnit ? buildUnit(t, kind) : t.BuildUnit(kind, false, nullptr, nullptr, 1);
        }
        if (!u) {
            engine::logger("match")->warn("snapshot: side {} could not make a {}", t.direction, to_string(kind));
            continue;
        }
        if (s.maxhealth) u->maxHealth = *s.maxhealth;
        if (s.health) u->health = *s.health;
        // Stored as an id rather than a pointer, so the target need not exist yet when this unit
        // is restored.
        if (s.target) u->targetId = *s.target;
        // One saved coordinate is enough, and the other stays as built: a saved x of 3 on a unit
        // at (1, 2) gives (3, 2). The physics body is synchronised afterwards, or it would remain
        // at the place where the unit was built.
        if (s.x || s.y) {
            const engine::Vec3 p = u->Position();
            u->Position({s.x.value_or(p.x), s.y.value_or(p.y), 0.0f});
            u->SyncPositionToPhysics(true);
        }
        // The saved id replaces the one given at building. This has to precede the layers, because
        // ApplyLayer may create a UnitStatus from the id.
        if (s.id) {
            u->id = *s.id;
            if (*s.id == selectedId) t.UnitSelected(u);
        }
        for (int k = 0; k < kSnapshotLayers; ++k) {
            ApplyLayer(*u, k, s.layers[static_cast<std::size_t>(k)], s.next[static_cast<std::size_t>(k)], *this);
        }
        if (s.lastDamagedTime) u->lastDamagedTime = *s.lastDamagedTime;
        if (s.lastTimeDamagedATarget) u->_lastTimeDamagedATarget = *s.lastTimeDamagedATarget;
        if (s.isCapture) u->isCapture = *s.isCapture;
        if (s.guardPoint) u->guardPoint = *s.guardPoint;
        if (s.burnStartTime) u->burnStartTime = *s.burnStartTime;
        if (s.burnLastBurn) u->burnLastBurn = *s.burnLastBurn;
        if (s.slowStartTime) u->slowStartTime = *s.slowStartTime;
        if (s.freezeStartTime) u->freezeStartTime = *s.freezeStartTime;
        if (s.hasBeenSlowed) u->hasBeenSlowed = *s.hasBeenSlowed;
        if (s.hasBeenFrozen) u->hasBeenFrozen = *s.hasBeenFrozen;
        // The unit's own selection flag is separate from the side's selected id above. On the
        // local side it goes through the interface when there is one or a hook stands in for it;
        // otherwise the unit is selected directly on the team.
        if (s.unitSelected.value_or(false)) {
            const auto& fx = FrameCommandEffects::Installed();
            if (local && (fx.selectInterfaceUnit || Hooks().HasInterface())) {
                fx.SelectInterfaceUnit(u);
            } else {
                t.UnitSelected(u);
            }
        }
        if (s.timeStunnedTill) u->timeStunnedTill = *s.timeStunnedTill;
        // Forces are passed on without conversion, unlike the arrows' float velocities. A missing
        // component keeps the body's present one, and nothing is set outside a running match.
        if ((s.forceX || s.forceY) && u->analogPhysics && MatchManager::instance().isOnMatch) {
            u->analogPhysics->force = FixedPoint::VInt2(s.forceX.value_or(u->analogPhysics->force.x),
                                                        s.forceY.value_or(u->analogPhysics->force.y));
        }
        switch (kind) {
            case UnitType::MINION:
                // Collected for a DORURURU later in the list, which looks its minions up here.
                minions.push_back(u);
                break;
            case UnitType::ARCHER:
                if (BowState* bow = u->Bow()) {
                    if (s.hasReleased) bow->hasReleased = *s.hasReleased;
                    if (s.drawPower) bow->drawPower = *s.drawPower;
                }
                break;
            // Only minions listed before this unit can be found, so they must precede it in the
            // snapshot. Their order follows the saved ids, and ids without a unit are left out:
            // saved ids 7 and 9 with only 7 built give a list of one.
            case UnitType::DORURURU: {
                std::vector<Unit*> own;
                for (std::int32_t id : s.minions) {
                    for (Unit* m : minions) {
                        if (m->id == id) {
                            own.push_back(m);
                            break;
                        }
                    }
                }
                if (giveMinions) giveMinions(*u, own);
                break;
            }
            case UnitType::KING:
                // The side must point at the rebuilt king, since the earlier one has been switched
                // off.
                t.king = u;
                break;
            default:
                break;
        }
    }
    t.militaryPopulation = military;
    // Units built from now on must not take a restored unit's id: selections, controller
    // commands, arrows' shooters and minions all find units by id. The counter never goes back.
    for (const Unit* u : t.units) {
        // With the counter at 10, a unit with id 4 changes nothing and one with id 12 moves it to
        // 13. The sum is made in 64 bits and capped, so the largest id cannot overflow it.
        if (!u || u->id < Team::UnitId()) continue;
        Team::UnitId() = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{u->id} + 1, INT32_MAX));
    }
}

// ---------------------------------------------------------------- parts

void StatusSynchronization::GetMsg(std::string_view text) {
    // Splits at each bar and keeps empty fields, so "a||b" gives three. The fields are views into
    // the text and the payload is copied further down. A payload must not contain a bar itself,
    // because only field 9 is kept and whatever follows is ignored.
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // Anything that is not a snapshot part, or comes while none is awaited, is ignored without a
    // log line. From field 5 on, a part holds its side ("1" or "-1"), its index, the number of
    // parts, the frame and the payload.
    if (!isWaitSync || fields.size() < 10 || fields[4] != "statussync") return;
    // The whole field must be a number that fits: "12" is read, while "12a", an empty field and a
    // value beyond 32 bits give nothing.
    auto number = [](std::string_view f) -> std::optional<std::int32_t> {
        std::int32_t v = 0;
        const auto* end = f.data() + f.size();
        auto [p, ec] = std::from_chars(f.data(), end, v);
        if (ec != std::errc{} || p != end) return std::nullopt;
        return v;
    };
    const auto index = number(fields[6]);
    const auto count = number(fields[7]);
    const auto frame = number(fields[8]);
    const bool first = fields[5] == "1";
    // The count decides how much is allocated below, so it is checked against the limit before
    // anything is sized by it.
    if ((!first && fields[5] != "-1") || !index || !count || !frame || *count <= 0 ||
        static_cast<std::size_t>(*count) > limits.maxUnits) {
        engine::logger("match")->warn("snapshot part dropped: bad header");
        return;
    }
    // Each side has its own set of buffers and counters, so the parts of the two sides may arrive
    // interleaved.
    auto& parts = first ? getTeamMsg1 : getTeamMsg2;
    auto& length = first ? getTeamMsgLength1 : getTeamMsgLength2;
    auto& received = first ? msgCount1 : msgCount2;
    auto& got = first ? gotPart1_ : gotPart2_;
    // Whichever part of a side arrives first, not necessarily index 0, fixes the number of parts
    // and sizes the lists. Later parts must state the same number: after a first part "of 3", only
    // indexes 0 to 2 with a count of 3 are taken, each once.
    if (received == 0) {
        length = *count;
        parts.assign(static_cast<std::size_t>(*count), std::string());
        got.assign(static_cast<std::size_t>(*count), false);
    }
    // A part delivered twice must not stand in for a missing one.
    if (*count != length || *index < 0 || *index >= length || got[static_cast<std::size_t>(*index)]) {
        engine::logger("match")->warn("snapshot part {} of {} dropped for side {}", *index, *count, fields[5]);
        return;
    }
    // Each accepted part overwrites the frame, so the one from the last accepted part stands.
    useFrame = *frame;
    parts[static_cast<std::size_t>(*index)] = std::string(fields[9]);
    got[static_cast<std::size_t>(*index)] = true;
    ++received;
    // Both sides must be complete before the snapshot may be applied. The length tests matter
    // because a side of which nothing has arrived would otherwise pass as 0 of 0. The parts are
    // only stored and flagged here, not joined.
    if (getTeamMsgLength1 > 0 && getTeamMsgLength2 > 0 && msgCount1 == getTeamMsgLength1 &&
        msgCount2 == getTeamMsgLength2) {
        isShouldSync = true;
    }
}

}  // namespace ardenfall
