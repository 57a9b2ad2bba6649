// Writing frame commands: the keys and value forms the reader takes, so that a command
// written here reads back as the same command on every device.

#include <charconv>
#include <cmath>
#include <system_error>

#include "battle/core/match/frame_command.h"

namespace ardenfall {
namespace {

using nlohmann::json;

// The float's shortest text, as a peer's writer shows it ("0.1", not 0.100000001490116),
// when that text reads back to the same float; otherwise its exact value.
json Number(float v) {
    const double exact = static_cast<double>(v);
    if (!std::isfinite(v)) return exact;  // the reader refuses it, on every device alike
    char text[32];
    const auto printed = std::to_chars(text, text + sizeof text, v);
    if (printed.ec != std::errc()) return exact;
    double shortest = 0.0;
    const auto parsed = std::from_chars(text, printed.ptr, shortest);
    if (parsed.ec != std::errc() || static_cast<float>(shortest) != v) return exact;
    return shortest;
}

void Put(json& o, const char* key, const std::optional<std::int32_t>& v) {
    if (v) o[key] = *v;
}

void Put(json& o, const char* key, const std::optional<float>& v) {
    if (v) o[key] = Number(*v);
}

void Put(json& o, const char* key, const std::optional<bool>& v) {
    if (v) o[key] = *v;
}

void WriteUnitControl(const FrameCommand& c, json& o) {
    if (c.run) {
        o["Run"] = true;
        o["PositionX"] = Number(c.positionX);
        o["PositionY"] = Number(c.positionY);
    }
    if (!c.handle) return;
    o["Handle"] = true;
    if (c.otherHandle) {
        o["OtherHandle"] = true;
        static constexpr std::pair<const char*, SpecialMove> kMoves[] = {
            {"JumpAttack", SpecialMove::JumpAttack}, {"HeadButt", SpecialMove::HeadButt},
            {"ThrowSpear", SpecialMove::ThrowSpear}, {"CastStun", SpecialMove::CastStun},
            {"Slash", SpecialMove::Slash}, {"Roll", SpecialMove::Roll},
            {"ZozodoTarget", SpecialMove::ZozodoTarget}};
        for (const auto& [key, move] : kMoves) {
            if (c.specialMoves & Bit(move)) o[key] = true;
        }
        return;
    }
    Put(o, "isAiming", c.isAiming);
    Put(o, "isReleaseAttack", c.isReleaseAttack);
    Put(o, "userControllerAim", c.userControllerAim);
    Put(o, "ondrag", c.ondrag);
    Put(o, "aim", c.aim);
    Put(o, "power", c.power);
    Put(o, "DrawPower", c.drawPower);
    Put(o, "facing", c.facing);
    if (c.button) {
        switch (*c.button) {
            case ButtonKey::Primary: o["_primaryButtonIsDown"] = c.buttonDown; break;
            case ButtonKey::Secondary: o["_secondaryButtonIsDown"] = c.buttonDown; break;
            case ButtonKey::Skill: o["_skillButtonIsDown"] = c.buttonDown; break;
            case ButtonKey::Skill2: o["_skillButtonIsDown2"] = c.buttonDown; break;
        }
    }
}

void WriteGeneralCommand(const FrameCommand& c, json& o) {
    o["hand"] = c.hand;
    if (c.hand == "stance") {
        Put(o, "stance", c.stance);
        // The reader looks for the unit keys in this order and takes the first group present.
        if (c.lastUnitStanceType) {
            o["lastUnitStanceType"] = *c.lastUnitStanceType;
            Put(o, "lastUnitStance", c.lastUnitStance);
            o["lastIsCenter"] = c.lastIsCenter;
        } else if (c.selectUnit) {
            o["selectUnit"] = *c.selectUnit;
        } else if (c.controller) {
            o["controller"] = true;
            Put(o, "unit", c.unit);
        }
    } else if (c.hand == "teamController") {
        Put(o, "unit", c.unit);
        o["flag"] = c.flag;
    } else {
        Put(o, "UnitType", c.unitType);
    }
}

}  // namespace

json FrameCommandObject(const FrameCommand& c) {
    json o = json::object();
    o["HandType"] = static_cast<std::int32_t>(c.kind);
    o["Team"] = c.team;
    o["teamPlayerId"] = c.teamPlayerId;
    if (c.playerid) o["playerid"] = *c.playerid;
    switch (c.kind) {
        case HandleType::CREATE_ROLE:
        case HandleType::CANCEL_CREATE:
            Put(o, "UnitType", c.unitType);
            break;
        case HandleType::USE_SPELL:
            Put(o, "SpellType", c.spellType);
            // The reader takes the key's presence; a false one would read as a task's cast.
            if (c.isSkill) o["isSkill"] = true;
            break;
        case HandleType::CHANGE_STATE:
            Put(o, "State", c.state);
            break;
        case HandleType::CHOOSE_ROLE:
            Put(o, "Role", c.role);
            Put(o, "selectUnit", c.selectUnit);
            break;
        case HandleType::ROLE_HANDLE:
            WriteUnitControl(c, o);
            break;
        case HandleType::SKILL:
            Put(o, "skillType", c.skillType);
            Put(o, "pos", c.pos);
            break;
        case HandleType::GENERAL_COMMAND:
            WriteGeneralCommand(c, o);
            break;
    }
    return o;
}

std::string WriteFrameCommand(const FrameCommand& c) {
    return FrameCommandObject(c).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace ardenfall
