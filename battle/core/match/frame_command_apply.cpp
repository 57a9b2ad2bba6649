// Applying frame commands inside a logic frame, identically on every device. A command that
// cannot be read, or that the battle state refuses (a missing side or unit, a build the side
// will not take), leaves one log line and changes nothing; the match goes on.

#include <cmath>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/stance_control.h"
#include "battle/core/team/team.h"
#include "battle/core/units/bow_state.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/unit.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "startup/cache/asset_cache.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

// Lands frame commands on the battle. The GameHandle overloads take a text, a text with its
// sender's seat, or a JSON object, have it read into a FrameCommand and pass it to
// ApplyFrameCommand, which builds one Applier per command. Dispatch works out the side, the
// mirroring and whether the command is this device's own, then calls the handler of the kind.
// Handlers use the optional fields their kind needs without testing them, so a command has to
// arrive with those filled. Interface work goes through one shared FrameCommandEffects, whose
// methods fall back to built-in behaviour where no hook is set.
FrameCommandEffects& FrameCommandEffects::Installed() {
    static FrameCommandEffects effects;
    return effects;
}

void FrameCommandEffects::SelectInterfaceUnit(Unit* unit) const {
    if (selectInterfaceUnit) {
        selectInterfaceUnit(unit);
    } else {
        Hooks().SteerUnit(unit);
    }
}

void FrameCommandEffects::SetKindStance(std::int32_t step, UnitType kind, Team::Stance lastStance, bool isCenter,
                                        Team& team, std::int32_t player) const {
    if (setKindStance) return setKindStance(step, kind, lastStance, isCenter, team, player);
    StepKindStance(step, kind, lastStance, isCenter, team, player);
}

void FrameCommandEffects::SetUnitStance(std::int32_t step, Unit& unit, bool isCenter) const {
    if (setUnitStance) return setUnitStance(step, unit, isCenter);
    StepUnitStance(step, unit, isCenter);
}

// Without a hook, a unit that has no selector and a hand other than the three below are passed
// over silently; the command does not count as refused.
void FrameCommandEffects::GeneralCommand(Unit& unit, std::string_view hand) const {
    if (generalCommand) return generalCommand(unit, hand);
    SelectedUnit* selector = unit.selectedUnit.get();
    if (!selector) return;
    if (hand == "init") {
        selector->Init();
    } else if (hand == "up") {
        selector->up();
    } else if (hand == "down") {
        selector->down();
    }
}

namespace {

using nlohmann::json;

std::string Clip(std::string_view text) {
    constexpr std::size_t kShown = 96;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

void LogDropped(std::string_view what, std::string_view why) {
    engine::logger("match")->warn("frame {}: command {} dropped: {}", MatchManager::instance().frameid, Clip(what), why);
}

void LogRefused(const FrameCommand& c, std::string_view why) {
    engine::logger("match")->info("frame {}: command {} of team {} player {} refused: {}",
                                  MatchManager::instance().frameid, static_cast<int>(c.kind), c.team, c.teamPlayerId,
                                  why);
}

// The special move a kind makes for the moves a command names; none when it has none.
std::optional<SpecialMove> MoveOfKind(UnitType t, std::uint8_t moves) {
    // The order of the kind's own list decides, not the order in the command: with the bits of
    // HeadButt (2) and ThrowSpear (4) set, moves is 6 and the first listed match wins.
    for (SpecialMove m : Kinds::Of(t).specialMoves) {
        if ((moves & Bit(m)) != 0) return m;
    }
    return std::nullopt;
}

Unit* FindById(const std::vector<Unit*>& list, std::int32_t id) {
    for (Unit* u : list) {
        if (u && u->id == id) return u;
    }
    return nullptr;
}

// Lives for one command: it keeps a reference to the command and never clears refused_, so it must
// not be kept or used twice.
class Applier {
public:
    Applier(const FrameCommand& c) : c_(c), mm_(MatchManager::instance()), fx_(FrameCommandEffects::Installed()) {}

    // False when the battle state refused the command.
    bool Apply() {
        Dispatch();
        return !refused_;
    }

private:
    void Refuse(std::string_view why) {
        refused_ = true;
        LogRefused(c_, why);
    }

    void Dispatch() {
        // Mirrored play: each device shows its own army on the left.
        d_ = 1;
        // Without isSameDir or a player id the team is taken as sent. Otherwise another player's
        // team 1 gives -1 × 1 = -1 and lands on EnemyTeam, while the device's own lands on
        // FriendlyTeam.
        if (mm_.isSameDir && c_.playerid) d_ = *c_.playerid == Transport().PlayerId() ? 1 : -1;
        // Compares the team as sent, before mirroring. The value differs between devices, so
        // battle state decided by it would drift apart.
        local_ = c_.team == mm_.teamId && c_.teamPlayerId == mm_.playerId;
        Battle* gc = Battle::Controlled();
        side_ = gc ? (d_ * c_.team == 1 ? gc->FriendlyTeam : gc->EnemyTeam) : nullptr;
        // A skill command succeeds without doing anything, even when no side was found.
        if (c_.kind == HandleType::SKILL) return;
        if (!side_) return Refuse("no such side in this battle");

        switch (c_.kind) {
            case HandleType::CREATE_ROLE: return CreateRole();
            case HandleType::CANCEL_CREATE: return CancelCreate();
            case HandleType::USE_SPELL: return UseSpell();
            case HandleType::CHANGE_STATE: return ChangeState();
            case HandleType::CHOOSE_ROLE: return ChooseRole();
            case HandleType::ROLE_HANDLE: return RoleHandle();
            case HandleType::SKILL: return;
            case HandleType::GENERAL_COMMAND: return GeneralCommand();
        }
    }

    std::int32_t player() const { return c_.teamPlayerId; }
    Unit*& Selected() { return player() == 1 ? side_->unitSelected : side_->unitSelected2; }
    void Select(Unit* u) {
        if (player() == 1) {
            side_->UnitSelected(u);
        } else {
            side_->UnitSelected2(u);
        }
    }
    void Sound(const char* name) const {
        if (local_) SoundManager::PlaySoundUserInterface(name);
    }

    void CreateRole() {
        const auto kind = static_cast<UnitType>(*c_.unitType);
        if (!side_->QueueUnit(kind, false, player())) return Refuse("the side does not take the build");
        Sound("build");
    }

    void CancelCreate() {
        const auto kind = static_cast<UnitType>(*c_.unitType);
        // Tested first because DeQueueUnit's outcome is not looked at: of two cancels for one
        // queued unit, the second finds 0 and is refused.
        if (side_->NumberOfUnitsInBuildQueue(kind, player()) == 0) return Refuse("nothing of that kind queued");
        side_->DeQueueUnit(kind, player());
    }

    void UseSpell() {
        const std::int32_t item = *c_.spellType;
        // A player's second cast of an item sent before the first one's frame came back: one
        // spell of an item per side, the sender gets the item back.
        if (!c_.isSkill && side_->IsSpellActive(static_cast<Item>(item))) {
            return RefuseSpell("a spell of store item " + std::to_string(item) + " is active");
        }
        const engine::Object* prefab = AssetCache::GetSpellPrefab(item);
        if (!prefab) return RefuseSpell("no spell for store item " + std::to_string(item));
        engine::Object& made = engine::Object::instantiate(*prefab);
        Spell* spell = made.getComponent<Spell>();
        if (!spell) return RefuseSpell("the spell template has no spell");
        spell->Init(side_, player(), 0.0f);
        if (local_ && !c_.isSkill && fx_.attachSpellCard) fx_.attachSpellCard(*c_.spellType, *spell);
    }

    void RefuseSpell(const std::string& why) {
        Refuse(why);
        if (local_ && !c_.isSkill && fx_.spellRefused) fx_.spellRefused(*c_.spellType);
    }

    void ChangeState() {
        static const std::vector<UnitType> kWholeArmy;
        bool changed = false;
        const char* sound = "";
        switch (*c_.state) {
            // When the side reports no change, the command is refused and makes no sound. State 0,
            // and any value other than 1 or 2, takes the default branch.
            case 2: changed = side_->Attack(player(), kWholeArmy, true); sound = "Attack"; break;
            case 1: changed = side_->Defend(player(), kWholeArmy, true); sound = "Defend"; break;
            default: changed = side_->Garrison(player(), kWholeArmy, true); sound = "ManTheFort"; break;
        }
        if (!changed) return Refuse("the side keeps its stance");
        Sound(sound);
    }

    void ChooseRole() {
        // Role is read even when selectUnit is given, so both fields have to be set in that case.
        const auto index = static_cast<std::size_t>(*c_.role);
        if (c_.selectUnit) {
            // By id among the sender's own units: a death earlier in the list since the tap
            // shifts every list place, and the place would pick another unit.
            Unit* u = FindById(player() == 1 ? side_->unitsTeam1 : side_->unitsTeam2, *c_.selectUnit);
            if (!u || u->IsDead()) return Refuse("no live unit " + std::to_string(*c_.selectUnit) + " of the player");
            Select(u);
            if (local_) fx_.SelectInterfaceUnit(u);
            u->SelectedUnit();
            return;
        }
        // Any place past the end lets the selection go. With 12 units that is the agreed 1000, but
        // also 12 itself, as when the list has shrunk since the tap.
        if (index >= side_->units.size()) {
            Select(nullptr);
            if (local_) fx_.SelectInterfaceUnit(nullptr);
            return;
        }
        Unit* u = side_->units[index];
        if (!u) return Refuse("no unit at index " + std::to_string(index));
        Select(u);
        if (local_) fx_.SelectInterfaceUnit(u);
        u->SelectedUnit();
    }

    // The stick vector is at most 1.3 × the unit's run power per component; a little slack
    // for the sender's float arithmetic. The reader has kept the vector inside the Q12
    // range, so these conversions are exact.
    bool MoveInRange(const Unit& u) const {
        // In Q12 4096 is 1.0, so a run power of 2.0 is 8192: 8192 × 13 / 10 = 10649, plus 410
        // gives 11059, about 2.7. Multiplying before dividing keeps the integer result close to
        // 1.3 times.
        const std::int64_t run = FixedPoint::DoubleToQ12(u.runPower);
        const std::int64_t limit = run * 13 / 10 + 410;
        auto q12 = [](float v) { return FixedPoint::DoubleToFix64(v); };
        return std::llabs(q12(c_.positionX)) <= limit && std::llabs(q12(c_.positionY)) <= limit;
    }

    void RoleHandle() {
        Unit* u = Selected();
        if (!u || u->IsDead()) return Refuse("the player steers no live unit");
        // Move and action are independent and may come in one command, but a refused move ends the
        // command before its action. Without run the last move stays as it was.
        if (c_.run) {
            if (!MoveInRange(*u)) return Refuse("move beyond the unit's speed");
            // Only x is mirrored: with d_ at -1, an x of 1.5 becomes -1.5 and y is unchanged.
            const engine::Vec3 move{c_.positionX * static_cast<float>(d_), c_.positionY, 0.0f};
            (player() == 1 ? side_->unitSelectedShouldMove : side_->unitSelectedShouldMove2) = move;
        }
        if (!c_.handle) return;
        if (c_.otherHandle) {
            const auto move = MoveOfKind(u->type, c_.specialMoves);
            if (!move) return Refuse("no such move for " + std::string(to_string(u->type)));
            if (fx_.specialMove) fx_.specialMove(*u, *move);
            return;
        }
        // Kinds that aim leave here, so their button keys are never looked at.
        if (Kinds::Has(u->type, KindTrait::Aims)) return Aim(*u);
        if (!c_.button) return;
        const bool down = c_.buttonDown;
        switch (*c_.button) {
            case ButtonKey::Primary:
                (player() == 1 ? side_->_primaryButtonIsDown : side_->_primaryButtonIsDown2) = down;
                break;
            case ButtonKey::Secondary:
                (player() == 1 ? side_->_secondaryButtonIsDown : side_->_secondaryButtonIsDown2) = down;
                break;
            case ButtonKey::Skill:  // one flag for both team players
                side_->_skillButtonIsDown = down;
                break;
            // The 2 in _skillButtonIsDown2 names the button, not the player: it is player 1's
            // flag, and _skillButtonIsDown2p2 is player 2's. For the primary and secondary flags a
            // trailing 2 means player 2.
            case ButtonKey::Skill2:
                (player() == 1 ? side_->_skillButtonIsDown2 : side_->_skillButtonIsDown2p2) = down;
                break;
        }
    }

    void Aim(Unit& u) {
        BowState* bow = u.Bow();
        if (!bow) return Refuse("the steered unit cannot aim");
        // Fields the command leaves out keep the bow and the unit as they are. Facing is mirrored
        // like the stick's x; the aim angle below is not.
        if (c_.facing) u.directionFacing = static_cast<float>(d_ * *c_.facing);
        if (c_.userControllerAim) bow->userControllerAim = *c_.userControllerAim;
        if (c_.drawPower) {
            // The archer's own draw may have come from a snapshot with any finite value.
            const auto from = FixedPoint::DoubleToFix64(bow->drawPower);
            // Lerp with 2 of 10 goes a fifth of the way in Q12 integers: from 0 towards 0.5 the
            // target is 2048 and the draw becomes about 0.1, then about 0.18 on the next command.
            const auto to = FixedPoint::TruncToInt64(static_cast<double>(*c_.drawPower) * 4096.0);
            bow->drawPower = static_cast<float>(FixedPoint::IntMath::Lerp(from, to, std::int64_t{2}, std::int64_t{10})) / 4096.0f;
        }
        // "ondrag" only tells the sender's controls that the aim comes from a drag: the aim
        // is battle state and lands on every device alike, the sender's included.
        if (c_.isAiming.value_or(false)) {
            // Aiming wins when both flags are true, and sets only the target angle. The release
            // below writes the current angle and draw directly, past the fifth-step above, before
            // ReleaseAttack is called, so the sender's values are in place by then.
            if (c_.aim) bow->targetAim = *c_.aim;
            if (c_.power && fx_.drawBow) fx_.drawBow(u, *c_.power);
        } else if (c_.isReleaseAttack.value_or(false)) {
            if (c_.aim) bow->currentAim = *c_.aim;
            if (c_.power) bow->drawPower = *c_.power;
            if (fx_.forgetBowDraw) fx_.forgetBowDraw();
            u.ReleaseAttack();
            bow->targetAim = 0.0f;
        }
    }

    void GeneralCommand() {
        // These two hands are taken first because they do not use a unit kind; everything after
        // them reads unitType without a test.
        if (c_.hand == "stance") return StanceCommand();
        if (c_.hand == "teamController") {
            Unit* u = FindById(side_->units, *c_.unit);
            if (!u) return Refuse("no unit " + std::to_string(*c_.unit) + " on the side");
            // The flag is inverted: flag true passes false here and true to the interface hook.
            u->shouldTeamController(!c_.flag);
            if (side_->direction == mm_.teamId && u->teamPlayerId == mm_.playerId && fx_.showUnitController) {
                fx_.showUnitController(*u, c_.flag);
            }
            return;
        }
        const auto kind = static_cast<UnitType>(*c_.unitType);
        bool any = false;
        // Walks a copy, since a command may change the side's own list during the loop. Units of
        // both team players are reached, as only the kind is compared.
        for (Unit* u : MatchHandle::CopyList(side_->units)) {
            if (!u || u->type != kind) continue;
            any = true;
            if (c_.hand == "cancel") {
                u->GeneralCommandDeSelectTarget();
            } else {
                fx_.GeneralCommand(*u, c_.hand);
            }
        }
        if (!any) Refuse("no " + std::string(to_string(kind)) + " on the side");
    }

    void StanceCommand() {
        const std::int32_t s = *c_.stance;
        // Three forms, tested in this order: a step for a whole kind, a step for one unit of the
        // player, and a unit going back to its group. The first also needs lastUnitStance.
        if (c_.lastUnitStanceType) {
            if (side_->direction == mm_.teamId && player() == mm_.playerId) {
                fx_.SelectInterfaceUnit(nullptr);
            } else {
                Select(nullptr);
            }
            fx_.SetKindStance(s, static_cast<UnitType>(*c_.lastUnitStanceType),
                              static_cast<Team::Stance>(*c_.lastUnitStance), c_.lastIsCenter, *side_, player());
            return;
        }
        if (c_.selectUnit) {
            const auto& own = player() == 1 ? side_->unitsTeam1 : side_->unitsTeam2;
            Unit* u = FindById(own, *c_.selectUnit);
            if (!u) return Refuse("no unit " + std::to_string(*c_.selectUnit) + " of the player");
            u->shouldTeamController(true);
            fx_.SetUnitStance(s, *u, u->isCenter);
            return;
        }
        // Looked up on the whole side, while selectUnit above is looked up among the sender's own
        // units. The group is then chosen by the unit's own player.
        Unit* u = FindById(side_->units, *c_.unit);
        if (!u) return Refuse("no unit " + std::to_string(*c_.unit) + " on the side");
        u->shouldTeamController(false);
        const auto& group = u->teamPlayerId == 1 ? side_->unitsTeam1 : side_->unitsTeam2;
        for (Unit* other : group) {
            if (!other || other == u || other->type != u->type || other->isAlone) continue;
            // Takes over the stance of the first unit of its kind and player that is not alone. If
            // there is none, this loop changes nothing on the unit.
            u->stance = other->stance;
            u->isCenter = other->isCenter;
            u->lastPosition(other->lastPosition());
            u->isAlone = false;
            break;
        }
    }

    const FrameCommand& c_;
    MatchManager& mm_;
    FrameCommandEffects& fx_;
    std::int32_t d_ = 1;
    bool local_ = false;
    Team* side_ = nullptr;
    bool refused_ = false;
};

void Apply(const FrameCommandRead& read, std::string_view shown) {
    if (!read.command) return LogDropped(shown, read.problem);
    ApplyFrameCommand(*read.command);
}

}  // namespace

bool ApplyFrameCommand(const FrameCommand& command) { return Applier(command).Apply(); }

void MatchHandle::GameHandle(const std::string& command) {
    if (commandReader) return commandReader(command);
    Apply(ReadFrameCommand(command, MatchManager::instance().frameCommandLimits), command);
}

// The seat, not the text, decides who sent the command: team, player and id are overwritten by the
// seat's. applied is written only when they differed, so a caller who wants the text as applied
// has to start from the original.
void MatchHandle::GameHandle(const std::string& command, std::int32_t seat, std::string* applied) {
    if (seat == kUnstampedSeat || commandReader) return GameHandle(command);
    FrameCommandRead read = ReadFrameCommand(command, MatchManager::instance().frameCommandLimits);
    if (!read.command) return LogDropped(command, read.problem);
    const SeatSide* sender = Transport().SideOfSeat(seat);
    if (!sender) return LogDropped(command, "seat " + std::to_string(seat) + " plays no side");
    FrameCommand& c = *read.command;
    const bool named = c.playerid.has_value();
    if (c.team != sender->team || c.teamPlayerId != sender->teamPlayerId || (named && *c.playerid != sender->playerId)) {
        engine::logger("match")->warn("frame {}: command {} of seat {} names team {} player {}; applied to team {} player {}",
                                      MatchManager::instance().frameid, Clip(command), seat, c.team, c.teamPlayerId,
                                      sender->team, sender->teamPlayerId);
        c.team = sender->team;
        c.teamPlayerId = sender->teamPlayerId;
        c.playerid = sender->playerId;
        if (applied) *applied = WriteFrameCommand(c);
    }
    // Also fills in an id the text left out, which is no mismatch above; Dispatch needs it for
    // mirroring.
    c.playerid = sender->playerId;
    ApplyFrameCommand(c);
}

void MatchHandle::GameHandle(const nlohmann::json& command) {
    // Null is skipped without a log line. This overload does not ask commandReader.
    if (command.is_null()) return;
    Apply(ReadFrameCommandObject(command, MatchManager::instance().frameCommandLimits),
          command.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace ardenfall
