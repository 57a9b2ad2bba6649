// Writing, reading and capturing side snapshots.

#include "battle/core/match/team_snapshot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/team/team.h"
#include "battle/core/units/bow_state.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "platform/json/json.h"

namespace ardenfall {
namespace {

using nlohmann::json;

// Snapshots nest a side, its lists and their records; nothing deeper.
constexpr int kMaxDepth = 3;
// CheckRecords accepts layer states from 0 up to and including this one, so a state numbered
// higher is refused in a snapshot until this is raised.
constexpr std::int32_t kLastUnitState = 56;  // UnitStatus::TELEPORT

// Rounds toward zero: 12.9 becomes 12 and -3.7 becomes -3.
float Trunc(float v) { return std::trunc(v); }

// Writes the JSON text straight out: a snapshot of a full battle is sent while the match
// runs, and building a JSON tree first costs several times as much.
class Writer {
public:
    // Opens the object at once, after whatever the string already holds. Close must follow the
    // last field, or the text stays without its closing brace.
    explicit Writer(std::string& out) : out_(out) { out_ += '{'; }
    void Close() { out_ += '}'; }

    // An unset field writes no key at all, and the Reader leaves a field unset when its key is
    // absent, so unset survives the round trip.
    void Int(std::string_view key, const std::optional<std::int32_t>& v) {
        if (v) Number(key, static_cast<std::int64_t>(*v));
    }
    // Exists apart from Int because one Visit serves both Writer and Reader, and the Reader checks
    // the kind here.
    void Kind(std::string_view key, const std::optional<std::int32_t>& v) { Int(key, v); }
    void Float(std::string_view key, const std::optional<float>& v) {
        if (!v) return;
        Key(key);
        if (!std::isfinite(*v)) {
            out_ += "null";  // as the JSON library writes it; the reader refuses it
            return;
        }
        // Whole numbers (most health, times and scales) are written as such; otherwise the
        // shortest text of the float widened to double, which reads back to the same float.
        if (*v == std::trunc(*v) && std::fabs(*v) < 2147483648.0f) {
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(*v));
            out_.append(buf, r.ptr);
            return;
        }
        // For example 0.1f is written as 0.10000000149011612. Whole values of 2^31 and beyond also
        // come this way.
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(*v));
        out_.append(buf, r.ptr);
    }
    // Written as the whole number the reader keeps.
    void Integral(std::string_view key, const std::optional<float>& v) {
        if (!v) return;
        // The bound keeps the cast below inside the 64-bit range, which ends near 9.22e18. Floats
        // that large have no fraction left to drop, so Float writes the same whole value.
        if (!std::isfinite(*v) || std::fabs(*v) >= 9.0e18f) return Float(key, v);
        Number(key, static_cast<std::int64_t>(Trunc(*v)));
    }
    void Bool(std::string_view key, const std::optional<bool>& v) {
        if (!v) return;
        Key(key);
        out_ += *v ? "true" : "false";
    }
    void Text(std::string_view key, const std::optional<std::string>& v) {
        if (!v) return;
        Key(key);
        String(*v);
    }
    // Spreads the list over numbered keys: ids 7 and 9 under the prefix "p" become "p0":7 and
    // "p1":9, and an empty list writes nothing. The unnamed count matches the Reader's signature,
    // where it bounds the reading.
    void Ids(std::string_view prefix, const std::vector<std::int32_t>& ids, int) {
        for (std::size_t i = 0; i < ids.size(); ++i) Number(std::string(prefix) + std::to_string(i), ids[i]);
    }
    // A list that is set but empty is written as [], while an unset one writes nothing; the Reader
    // keeps the two apart as well.
    template <class E>
    void Array(std::string_view key, std::optional<std::vector<E>>& list) {
        if (!list) return;
        Key(key);
        out_ += '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i) out_ += ',';
            // Each record gets its own Writer on the same string, so it starts with a fresh first_
            // and its first key has no comma.
            Writer w(out_);
            (*list)[i].Visit(w);
            w.Close();
        }
        out_ += ']';
    }

private:
    void Key(std::string_view key) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += key;  // the snapshot's own keys need no escaping
        out_ += "\":";
    }
    void Number(std::string_view key, std::int64_t v) {
        Key(key);
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    // Texts of plain ASCII without quotes or backslashes are copied as they are; the scan stops at
    // the first byte that needs the JSON library.
    void String(const std::string& s) {
        bool plain = true;
        for (unsigned char c : s) {
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) {
                plain = false;
                break;
            }
        }
        if (plain) {
            out_ += '"';
            out_ += s;
            out_ += '"';
        } else {
            out_ += json(s).dump(-1, ' ', false, json::error_handler_t::replace);
        }
    }

    std::string& out_;
    bool first_ = true;
};

// Mirrors the Writer's method names so that the same Visit fills a record from JSON. An absent key
// leaves its field unset. A bad value records an error and the visit goes on, so the record may be
// half filled and counts only if the error text is still empty at the end.
class Reader {
public:
    Reader(const json& in, const SnapshotLimits& limits, std::string where, std::string& error)
        : in_(in), limits_(limits), where_(std::move(where)), error_(error) {}

    void Int(std::string_view key, std::optional<std::int32_t>& v) {
        if (auto f = Number(key)) {
            // 2147483648 is exact as a float and the next float below it is 2147483520, so this
            // test is precise and the cast after it cannot overflow. A fraction is cut, not
            // refused: 3.9 reads as 3.
            if (*f >= 2147483648.0f || *f < -2147483648.0f) return Fail(key, "does not fit 32 bits");
            v = static_cast<std::int32_t>(std::trunc(*f));
        }
    }
    void Kind(std::string_view key, std::optional<std::int32_t>& v) {
        Int(key, v);
        // If Int failed or the key is absent, the value is still unset and the kind check is
        // skipped.
        if (v && !IsValidUnitType(*v)) Fail(key, "is no unit kind");
    }
    void Float(std::string_view key, std::optional<float>& v) {
        if (auto f = Number(key)) v = *f;
    }
    void Integral(std::string_view key, std::optional<float>& v) {
        if (auto f = Number(key)) v = Trunc(*f);
    }
    void Bool(std::string_view key, std::optional<bool>& v) {
        const json* j = Find(key);
        if (!j) return;
        // The numbers 0 and 1 are refused here, not converted.
        if (!j->is_boolean()) return Fail(key, "is not true or false");
        v = j->get<bool>();
    }
    void Text(std::string_view key, std::optional<std::string>& v) {
        const json* j = Find(key);
        if (!j) return;
        if (!j->is_string()) return Fail(key, "is not a text");
        // The limit counts UTF-8 bytes, not characters, and is checked before the text is copied.
        if (j->get_ref<const std::string&>().size() > limits_.maxStringBytes) return Fail(key, "is too long");
        v = j->get<std::string>();
    }
    // Reads numbered keys until the first gap or max: with p0, p1 and p3 present, the ids of p0
    // and p1 are taken and p3 is ignored. A value that is no valid number also ends the loop, with
    // its error recorded.
    void Ids(std::string_view prefix, std::vector<std::int32_t>& ids, int max) {
        for (int i = 0; i < max; ++i) {
            std::optional<std::int32_t> id;
            Int(std::string(prefix) + std::to_string(i), id);
            if (!id) break;
            ids.push_back(*id);
        }
    }
    // The entry count is checked before any record is built, and the loop stops at the first
    // record that leaves an error.
    template <class E>
    void Array(std::string_view key, std::optional<std::vector<E>>& list) {
        const json* j = Find(key);
        if (!j) return;
        if (!j->is_array()) return Fail(key, "is not an array");
        if (j->size() > LimitOf(key)) return Fail(key, "has more than " + std::to_string(LimitOf(key)) + " entries");
        list.emplace();
        for (std::size_t i = 0; i < j->size() && error_.empty(); ++i) {
            const json& item = (*j)[i];
            // Path of the entry for error texts. The third unit gives "units[2].", so a bad health
            // field inside it is reported as units[2].health.
            const std::string at = where_ + std::string(key) + "[" + std::to_string(i) + "].";
            if (!item.is_object()) {
                error_ = at.substr(0, at.size() - 1) + " is not an object";
                return;
            }
            E e;
            Reader r(item, limits_, at, error_);
            e.Visit(r);
            list->push_back(std::move(e));
        }
    }

private:
    // A list under any other key gets the queue limit, so a new kind of list that needs its own
    // bound needs a case here.
    std::size_t LimitOf(std::string_view key) const {
        if (key == "units") return limits_.maxUnits;
        if (key == "arrows") return limits_.maxArrows;
        return limits_.maxQueue;
    }
    // A key holding JSON null counts as present, so the typed readers refuse it instead of
    // treating it as unset.
    const json* Find(std::string_view key) const {
        auto it = in_.find(std::string(key));
        return it == in_.end() ? nullptr : &*it;
    }
    // Keeps the first error, which the later ones must not hide. The text is never empty after a
    // failure, and that is how the callers notice one.
    void Fail(std::string_view key, const std::string& why) {
        if (error_.empty()) error_ = "snapshot: \"" + where_ + std::string(key) + "\" " + why;
    }
    // The game's numbers are 32-bit floats.
    std::optional<float> Number(std::string_view key) {
        const json* j = Find(key);
        if (!j) return std::nullopt;
        if (!j->is_number()) {
            Fail(key, "is not a number");
            return std::nullopt;
        }
        const double d = j->get<double>();
        // Checked while still a double, since converting a value beyond the float range, such as
        // 1e39, is undefined.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            Fail(key, "is not a finite 32-bit number");
            return std::nullopt;
        }
        // Whole numbers above 16777216 may round here, and Int sees the rounded value: 16777217
        // arrives as 16777216.
        return static_cast<float>(d);
    }

    const json& in_;
    const SnapshotLimits& limits_;
    std::string where_;
    // Shared with the readers of nested records, so an error deep inside a list also stops the
    // loops above it.
    std::string& error_;
};

// Checks that need the whole record: layer states, unit ids, and mages naming earlier minions.
std::string CheckRecords(const TeamSnapshot& s, const SnapshotLimits& limits) {
    if (s.state && (*s.state < 0 || *s.state > 2)) return "snapshot: \"State\" is not a stance";
    if (!s.units) return {};
    // Ids of the minions already passed in list order. A minion with id 5 listed before a mage
    // naming 5 is accepted; the same two in the other order are refused.
    std::vector<std::int32_t> minionsSoFar;
    for (std::size_t i = 0; i < s.units->size(); ++i) {
        const UnitSnapshot& u = (*s.units)[i];
        // Ends inside an open quote; each message below supplies the field name and the closing
        // quote.
        const std::string at = "snapshot: \"units[" + std::to_string(i) + "].";
        for (int k = 0; k < kSnapshotLayers; ++k) {
            for (const LayerSnapshot* l : {&u.layers[static_cast<std::size_t>(k)], &u.next[static_cast<std::size_t>(k)]}) {
                if (l->statue && (*l->statue < 0 || *l->statue > kLastUnitState)) {
                    return at + "statue" + std::to_string(k) + "\" is not an animation state";
                }
            }
        }
        // The limit itself is refused too: the highest id accepted is maxUnitId - 1.
        if (u.id && *u.id >= limits.maxUnitId) return at + "id\" " + std::to_string(*u.id) + " is beyond the unit ids";
        // A unit without a kind has had its layers and id checked by now; what follows depends on
        // the kind.
        if (!u.type) continue;
        const auto kind = static_cast<UnitType>(*u.type);
        if (kind == UnitType::DORURURU) {
            for (std::int32_t id : u.minions) {
                if (std::find(minionsSoFar.begin(), minionsSoFar.end(), id) == minionsSoFar.end()) {
                    return at + "minion\" " + std::to_string(id) + " is not an earlier minion";
                }
            }
        }
        if (kind == UnitType::MINION && u.id) minionsSoFar.push_back(*u.id);
    }
    return {};
}

// Fills s from the unit, every field: s may hold an earlier capture whose texts and
// lists are reused.
void CaptureUnit(const Unit& u, const Team& team, UnitSnapshot& s) {
    s.type = ToInt(u.type);
    s.maxhealth = u.maxHealth;
    s.health = u.health;
    s.target = u.targetId;
    // In a match the drawn position trails the logic one by the interpolation of the last
    // rendered frame; the match body holds the position every device agrees on.
    if (u.analogPhysics && MatchManager::instance().isOnMatch) {
        // The body's position is fixed point with 4096 steps to one world unit: 6144 becomes 1.5.
        s.x = static_cast<float>(u.analogPhysics->goPosition.x) / 4096.0f;
        s.y = static_cast<float>(u.analogPhysics->goPosition.y) / 4096.0f;
    } else {
        const engine::Vec3 p = u.Position();
        s.x = p.x;
        s.y = p.y;
    }
    s.id = u.id;
    // Copies one animation state into a layer record. The name is assigned into the existing text
    // so that its buffer is reused from capture to capture.
    const auto fill = [](LayerSnapshot& l, const UnitStateList& r, bool next) {
        l.statue = r.unitState;
        if (l.name) {
            l.name->assign(r.name);
        } else {
            l.name.emplace(r.name);
        }
        l.endTime = r.endTime;
        l.isLong = r.longState;
        l.eventTime = r.eventTime;
        l.isAction = r.isAction;
        l.timeScale = r.timeScale;
        l.pos = r.pos;
        // One field with two meanings: the seconds a follower still waits, or how far the running
        // state has played. KeysOf gives the two different key names.
        l.time = next ? r.delay : r.currentTime;
    };
    for (std::size_t k = 0; k < static_cast<std::size_t>(kSnapshotLayers); ++k) {
        const UnitStateList* state = nullptr;
        // A unit without a status, or with fewer states than the snapshot has layers, leaves the
        // pointer null and the layer is captured as unset.
        if (u.unitStatus && k < u.unitStatus->states.size()) state = u.unitStatus->states[k].get();
        if (state) {
            fill(s.layers[k], *state, false);
        } else {
            s.layers[k] = LayerSnapshot{};
        }
        if (state && state->next) {
            fill(s.next[k], *state->next, true);
        } else {
            // Without this reset, a reused record would keep the follower of whichever unit filled
            // it last time.
            s.next[k] = LayerSnapshot{};
        }
    }
    s.lastDamagedTime = Trunc(u.lastDamagedTime);
    s.lastTimeDamagedATarget = Trunc(u._lastTimeDamagedATarget);
    s.isCapture = u.isCapture;
    s.guardPoint = u.guardPoint;
    s.burnStartTime = Trunc(u.burnStartTime);
    s.burnLastBurn = Trunc(u.burnLastBurn);
    s.slowStartTime = Trunc(u.slowStartTime);
    s.freezeStartTime = Trunc(u.freezeStartTime);
    s.hasBeenSlowed = u.hasBeenSlowed;
    // Not captured from the unit; the reset makes sure that no value from earlier use of the
    // record is written out.
    s.canBeFrozenAndSlowed.reset();
    s.hasBeenFrozen = u.hasBeenFrozen;
    s.unitSelected = &u == team.unitSelected;
    s.timeStunnedTill = u.timeStunnedTill;
    // Cleared first, so a unit without a match body carries no force instead of an old one.
    s.forceX.reset();
    s.forceY.reset();
    if (u.analogPhysics) {
        s.forceX = u.analogPhysics->force.x;
        s.forceY = u.analogPhysics->force.y;
    }
    s.hasReleased.reset();
    s.drawPower.reset();
    // The bow fields stay unset for all other kinds, and for an archer without a bow state.
    if (u.type == UnitType::ARCHER) {
        if (const BowState* bow = u.Bow()) {
            s.hasReleased = bow->hasReleased;
            s.drawPower = bow->drawPower;
        }
    }
    // Capture names no minions, so a captured mage passes the minion check in CheckRecords
    // whatever the unit order.
    s.minions.clear();
}

ArrowSnapshot CaptureArrow(const Arrow& a) {
    ArrowSnapshot s;
    // The arrow does not know its shooter: a plain arrow without one.
    s.type = ToInt(UnitType::NONE);
    s.unit = -1;
    // Same choice of position as for units: the body's in a match, the transform's otherwise.
    if (a.analogPhysics && MatchManager::instance().isOnMatch) {
        s.x = static_cast<float>(a.analogPhysics->goPosition.x) / 4096.0f;
        s.y = static_cast<float>(a.analogPhysics->goPosition.y) / 4096.0f;
    } else {
        const engine::Vec3 p = a.transform().position();
        s.x = p.x;
        s.y = p.y;
    }
    s.launchY = a.launchY;
    // The velocity, unlike the position, is taken from the body outside a match too.
    if (a.analogPhysics) {
        s.velocityX = static_cast<float>(a.analogPhysics->velocity.x) / 4096.0f;
        s.velocityY = static_cast<float>(a.analogPhysics->velocity.y) / 4096.0f;
    }
    s.damage = a.damage;
    s.hasStopped = a.hasStopped;
    s.isRebouned = a.isRebouned;
    return s;
}

}  // namespace

// Key names of one layer, found by position. Layer 1 gives "statue1" up to "pos1" and then
// "currntTime1"; its follower gives "statueNext1" up to "posNext1" and then "delayNext1". The
// spellings are part of the text format: with a changed one, the field in stored snapshots would
// no longer be found.
const LayerSnapshot::Keys& LayerSnapshot::KeysOf(int layer, bool next) {
    // Built once, on the first call, so that a capture sent during a match does not join these
    // strings again.
    static const auto table = [] {
        std::array<std::array<Keys, 2>, kSnapshotLayers> t;
        static constexpr const char* kNames[] = {"statue", "name", "endTime", "long", "eventTime",
                                                 "isAction", "timeScale", "pos"};
        for (int k = 0; k < kSnapshotLayers; ++k) {
            for (int n = 0; n < 2; ++n) {
                Keys& keys = t[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)];
                const std::string suffix = (n ? "Next" : "") + std::to_string(k);
                for (std::size_t i = 0; i < 8; ++i) keys[i] = kNames[i] + suffix;
                keys[8] = (n ? "delayNext" : "currntTime") + std::to_string(k);
            }
        }
        return t;
    }();
    return table[static_cast<std::size_t>(layer)][next ? 1 : 0];
}

TeamSnapshot TeamSnapshot::Capture(const Team& t) {
    TeamSnapshot s;
    CaptureInto(t, s);
    return s;
}

// Fills a snapshot that may hold an earlier capture, reusing its lists and texts. Whatever is
// captured conditionally must be reset first, or the old value would show through.
void TeamSnapshot::CaptureInto(const Team& t, TeamSnapshot& s) {
    s.state = static_cast<std::int32_t>(t.stance);
    s.gold = t.gold;
    s.pop = t.population;
    s.militaryPopulation = t.militaryPopulation;
    s.lastProjectileLaunchTime = t.lastProjectileLaunchTime;
    s.timeOfStanceChange = t.timeOfStanceChange;
    s.lastTeamDamagedTime = t.lastTeamDamagedTime;
    s.lastTeamAgroedTime = t.lastTeamAgroedTime;
    s.lastPosition = t.lastPosition;
    s.lastFormationUpdate = t.lastFormationUpdate;
    s.nextFormationUpdateDelay = t.nextFormationUpdateDelay;
    s.lastAttackX = Trunc(t.lastAttackX);
    s.averageMilitaryPositionX = Trunc(t.averageMilitaryPositionX);
    s.unitSelected.reset();
    if (t.unitSelected) s.unitSelected = t.unitSelected->id;
    // The list is deliberately not cleared: the loop overwrites entries in place and n counts
    // those filled. After a capture of 5 units, a side with 3 overwrites the first three and the
    // resize drops the other two. Null units take no entry.
    if (!s.units) s.units.emplace();
    std::size_t n = 0;
    for (const Unit* u : t.units) {
        if (!u) continue;
        if (n == s.units->size()) s.units->emplace_back();
        CaptureUnit(*u, t, (*s.units)[n++]);
    }
    s.units->resize(n);
    if (!s.buildQueue) s.buildQueue.emplace();
    s.buildQueue->clear();
    for (const auto& q : t.buildQueue) {
        s.buildQueue->push_back({ToInt(q.type), q.timeRemaining, q.buildTime});
    }
    // Set even when the side has no arrows, so the text then holds an empty list rather than no
    // key.
    if (!s.arrows) s.arrows.emplace();
    s.arrows->clear();
    for (const Arrow* a : t.arrows) {
        if (a) s.arrows->push_back(CaptureArrow(*a));
    }
}

std::string TeamSnapshot::ToText() const {
    std::string out;
    // An estimate of about 1 KB per unit to save regrowth, not a limit: 20 units reserve 21504
    // bytes.
    out.reserve(1024 + (units ? units->size() * 1024 : 0));
    AppendText(out);
    return out;
}

void TeamSnapshot::AppendText(std::string& out) const {
    Writer w(out);
    // Visit is not const because the Reader fills fields through it. The Writer's methods only
    // read what they are given, which is what makes the cast valid; one that changed a field would
    // break this.
    const_cast<TeamSnapshot*>(this)->Visit(w);
    w.Close();
}

engine::Result<TeamSnapshot> TeamSnapshot::FromJson(const json& object, const SnapshotLimits& limits) {
    if (!object.is_object()) return engine::fail("snapshot: not a JSON object");
    TeamSnapshot s;
    std::string error;
    Reader r(object, limits, "", error);
    s.Visit(r);
    // The checks across records run only after every field has read without error. An error from
    // either step discards the whole snapshot, so no partly filled one is returned.
    if (error.empty()) error = CheckRecords(s, limits);
    if (!error.empty()) return engine::fail(std::move(error));
    return s;
}

engine::Result<TeamSnapshot> TeamSnapshot::FromText(std::string_view text, const SnapshotLimits& limits) {
    // Comes before parsing, so an oversized text costs no parsing work.
    if (text.size() > limits.maxTextBytes) {
        return engine::fail("snapshot: longer than " + std::to_string(limits.maxTextBytes) + " bytes");
    }
    auto parsed = platform::parseJsonWithin(text, kMaxDepth);
    if (!parsed) return engine::fail("snapshot: " + parsed.error());
    return FromJson(*parsed, limits);
}

}  // namespace ardenfall
