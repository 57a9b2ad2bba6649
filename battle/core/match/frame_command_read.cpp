// Reading frame commands. Everything here depends only on the text and the limits, so every
// device reaches the same verdict on the same command.

#include <cmath>
#include <limits>

#include "battle/core/match/frame_command.h"

#include "battle/core/units/unit_type.h"
#include "platform/json/json.h"

namespace ardenfall {
namespace {

using nlohmann::json;

// Commands are flat objects; nothing the game sends nests.
constexpr int kMaxDepth = 2;

// Thrown by Reader at the first failed check and caught in ReadFrameCommandObject, where its text
// becomes the result's problem. It doesn't derive from std::exception, so a handler for that type
// would not catch it.
class Refused {
public:
    explicit Refused(std::string why) : why(std::move(why)) {}
    std::string why;
};

// Turns one JSON object into a command or throws Refused. It keeps references to the object and
// the limits, so both must outlive it. Keys it doesn't look for are ignored, not refused.
class Reader {
public:
    Reader(const json& object, const FrameCommandLimits& limits) : o_(object), limits_(limits) {}

    FrameCommand Read() {
        FrameCommand c;
        const auto kind = Int("HandType");
        if (!kind) throw Refused("no \"HandType\"");
        // The cast below checks nothing, so this range guards it. A new kind needs a higher bound
        // here and a case both in this switch and in the writer's.
        if (*kind < 0 || *kind > 7) throw Refused("unknown \"HandType\" " + std::to_string(*kind));
        c.kind = static_cast<HandleType>(*kind);
        // Only a missing key falls back to 1. A key that is present with another value, such as 0,
        // is refused.
        c.team = Int("Team").value_or(1);
        if (c.team != 1 && c.team != -1) throw Refused("\"Team\" " + std::to_string(c.team) + " is not 1 or -1");
        c.teamPlayerId = Int("teamPlayerId").value_or(1);
        if (c.teamPlayerId != 1 && c.teamPlayerId != 2) {
            throw Refused("\"teamPlayerId\" " + std::to_string(c.teamPlayerId) + " is not 1 or 2");
        }
        c.playerid = Text("playerid");

        switch (c.kind) {
            case HandleType::CREATE_ROLE:
            case HandleType::CANCEL_CREATE:
                c.unitType = Kind("UnitType", true);
                break;
            case HandleType::USE_SPELL:
                c.spellType = Required(Int("SpellType"), "SpellType");
                if (*c.spellType < 0 || *c.spellType > limits_.maxSpellItem) throw OutOfRange("SpellType", *c.spellType);
                // Presence alone counts: "isSkill": false sets it too.
                c.isSkill = Has("isSkill");
                break;
            case HandleType::CHANGE_STATE:
                c.state = Required(Int("State"), "State");
                if (*c.state < 0 || *c.state > 2) throw OutOfRange("State", *c.state);
                break;
            case HandleType::CHOOSE_ROLE:
                c.role = Required(Int("Role"), "Role");
                // The upper bound is inclusive, so deselectRole is itself an accepted role value.
                if (*c.role < 0 || *c.role > limits_.deselectRole) throw OutOfRange("Role", *c.role);
                // The unit's stable id; when present it names the unit, not the list place.
                c.selectUnit = Int("selectUnit");
                break;
            case HandleType::ROLE_HANDLE:
                ReadUnitControl(c);
                break;
            case HandleType::SKILL:
                c.skillType = Int("skillType");
                c.pos = Float("pos");
                break;
            case HandleType::GENERAL_COMMAND:
                ReadGeneralCommand(c);
                break;
        }
        return c;
    }

private:
    // Returns the refusal instead of throwing it, so that each caller's own throw shows where
    // reading ends.
    static Refused OutOfRange(const char* key, std::int64_t v) {
        return Refused(std::string("\"") + key + "\" " + std::to_string(v) + " is out of range");
    }

    bool Has(const char* key) const { return o_.contains(key); }

    template <class T>
    static T Required(std::optional<T> v, const char* key) {
        if (!v) throw Refused(std::string("no \"") + key + "\"");
        return *v;
    }

    // The game's numbers are 32-bit floats; integers are read by truncation.
    std::optional<float> Float(const char* key) const {
        // A missing key gives an empty result, but a present key of the wrong type refuses the
        // whole command. JSON null counts as the wrong type. The other typed readers follow the
        // same rule.
        auto it = o_.find(key);
        if (it == o_.end()) return std::nullopt;
        if (!it->is_number()) throw Refused(std::string("\"") + key + "\" is not a number");
        // A double beyond the float range would not convert defined.
        const double d = it->get<double>();
        // 1e39 is a finite double but exceeds the float maximum, so it is refused here. The
        // isfinite test is needed for NaN, which would pass the size comparison.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            throw Refused(std::string("\"") + key + "\" is not a finite 32-bit number");
        }
        return static_cast<float>(d);
    }

    // Going through float means 16777217 reads as 16777216. Truncation comes before any caller's
    // range check, so a "State" of 2.9 is accepted as 2 and -0.5 as 0.
    std::optional<std::int32_t> Int(const char* key) const {
        const auto f = Float(key);
        if (!f) return std::nullopt;
        // 2147483647 has no float of its own and rounds to 2147483648, hence >= at the top. The
        // lower limit is exactly representable and fits, hence a plain < there.
        if (*f >= 2147483648.0f || *f < -2147483648.0f) throw Refused(std::string("\"") + key + "\" does not fit 32 bits");
        return static_cast<std::int32_t>(std::trunc(*f));
    }

    std::optional<bool> Bool(const char* key) const {
        auto it = o_.find(key);
        if (it == o_.end()) return std::nullopt;
        if (!it->is_boolean()) throw Refused(std::string("\"") + key + "\" is not true or false");
        return it->get<bool>();
    }

    // For flags where a missing key and false mean the same. Use Bool where the difference must be
    // kept.
    bool True(const char* key) const { return Bool(key).value_or(false); }

    std::optional<std::string> Text(const char* key) const {
        auto it = o_.find(key);
        if (it == o_.end()) return std::nullopt;
        if (!it->is_string()) throw Refused(std::string("\"") + key + "\" is not a text");
        const auto& s = it->get_ref<const std::string&>();
        // The limit counts bytes, not characters, and a text of exactly that length passes. The
        // reference lets the check run before the text is copied.
        if (s.size() > limits_.maxStringBytes) throw Refused(std::string("\"") + key + "\" is too long");
        return s;
    }

    // `required` decides only what a missing key does. A key that is present must always name a
    // valid unit kind.
    std::optional<std::int32_t> Kind(const char* key, bool required) const {
        const auto v = Int(key);
        if (!v) {
            if (required) throw Refused(std::string("no \"") + key + "\"");
            return std::nullopt;
        }
        if (!IsValidUnitType(*v)) throw Refused(std::string("\"") + key + "\" " + std::to_string(*v) + " is no unit kind");
        return v;
    }

    std::optional<float> Bounded(const char* key, float lo, float hi) const {
        const auto v = Float(key);
        if (v && (*v < lo || *v > hi)) throw Refused(std::string("\"") + key + "\" is out of range");
        return v;
    }

    // A stick component the battle turns into Q12: |v| × 4096 must fit 32 bits (the
    // multiplication by 4096 is exact, so the test on the float is).
    std::optional<float> Position(const char* key) const {
        const auto v = Float(key);
        // Strict on both sides: 524288 and -524288 are refused. The largest float that passes,
        // 524287.96875, becomes 2147483520 in Q12.
        if (v && !(std::fabs(*v) < kQ12Range)) {
            throw Refused(std::string("\"") + key + "\" does not fit the battle's fixed point");
        }
        return v;
    }
    static constexpr float kQ12Range = 524288.0f;  // 2^31 / 4096

    void ReadUnitControl(FrameCommand& c) const {
        c.run = True("Run");
        c.handle = True("Handle");
        // Stick and buttons are separate parts, and one command may carry both, but it must carry
        // at least one.
        if (!c.run && !c.handle) throw Refused("unit control without \"Run\" or \"Handle\"");
        if (c.run) {
            c.positionX = Required(Position("PositionX"), "PositionX");
            c.positionY = Required(Position("PositionY"), "PositionY");
        }
        if (!c.handle) return;
        c.otherHandle = True("OtherHandle");
        if (c.otherHandle) {
            static constexpr std::pair<const char*, SpecialMove> kMoves[] = {
                {"JumpAttack", SpecialMove::JumpAttack}, {"HeadButt", SpecialMove::HeadButt},
                {"ThrowSpear", SpecialMove::ThrowSpear}, {"CastStun", SpecialMove::CastStun},
                {"Slash", SpecialMove::Slash}, {"Roll", SpecialMove::Roll},
                {"ZozodoTarget", SpecialMove::ZozodoTarget}};
            for (const auto& [key, move] : kMoves) {
                // Moves gather as bits, so one command can hold several. The key names here must
                // match the writer's table, or a written move would be lost on reading.
                if (True(key)) c.specialMoves |= Bit(move);
            }
            return;
        }
        // These stay empty when the key is missing, so the writer puts back only the keys that
        // came in.
        c.isAiming = Bool("isAiming");
        c.isReleaseAttack = Bool("isReleaseAttack");
        c.userControllerAim = Bool("userControllerAim");
        c.ondrag = Bool("ondrag");
        c.aim = Bounded("aim", -360.0f, 360.0f);
        c.power = Bounded("power", 0.0f, 1.0f);
        c.drawPower = Bounded("DrawPower", 0.0f, 1.0f);
        c.facing = Int("facing");
        if (c.facing && *c.facing != 1 && *c.facing != -1) throw OutOfRange("facing", *c.facing);
        static constexpr std::pair<const char*, ButtonKey> kButtons[] = {
            {"_primaryButtonIsDown", ButtonKey::Primary}, {"_secondaryButtonIsDown", ButtonKey::Secondary},
            {"_skillButtonIsDown", ButtonKey::Skill}, {"_skillButtonIsDown2", ButtonKey::Skill2}};
        // Table order is priority, and the first key present wins even when its value is false.
        // With primary false and skill true, the command holds Primary with buttonDown false, and
        // the skill key is never looked at.
        for (const auto& [key, button] : kButtons) {
            if (auto down = Bool(key)) {
                c.button = button;
                c.buttonDown = *down;
                break;
            }
        }
    }

    void ReadGeneralCommand(FrameCommand& c) const {
        c.hand = Required(Text("hand"), "hand");
        if (c.hand == "stance") {
            // A step of the stance controls: 1 forward, any other value back.
            c.stance = Required(Int("stance"), "stance");
            // The first group present decides which units are meant, and keys of later groups are
            // ignored. The writer tests its fields in the same order, so changing one side means
            // changing the other.
            if (Has("lastUnitStanceType")) {
                c.lastUnitStanceType = Kind("lastUnitStanceType", true);
                c.lastUnitStance = Required(Int("lastUnitStance"), "lastUnitStance");
                if (*c.lastUnitStance < 0 || *c.lastUnitStance > 2) throw OutOfRange("lastUnitStance", *c.lastUnitStance);
                c.lastIsCenter = True("lastIsCenter");
            } else if (Has("selectUnit")) {
                c.selectUnit = Int("selectUnit");
            } else if (Has("controller")) {
                // The value of "controller" isn't read: its presence selects this form, and "unit"
                // must then be given.
                c.controller = true;
                c.unit = Required(Int("unit"), "unit");
            } else {
                throw Refused("stance command names no units");
            }
        } else if (c.hand == "teamController") {
            c.unit = Required(Int("unit"), "unit");
            // Must be given explicitly, because true and false are both real requests (show or
            // hide) and neither can serve as a default.
            c.flag = Required(Bool("flag"), "flag");
        } else if (c.hand == "init" || c.hand == "cancel" || c.hand == "up" || c.hand == "down") {
            c.unitType = Kind("UnitType", true);
        } else {
            throw Refused("unknown \"hand\" \"" + c.hand + "\"");
        }
    }

    const json& o_;
    const FrameCommandLimits& limits_;
};

}  // namespace

FrameCommandRead ReadFrameCommandObject(const json& object, const FrameCommandLimits& limits) {
    FrameCommandRead out;
    if (!object.is_object()) {
        out.problem = "not a JSON object";
        return out;
    }
    // Checked here as well as in ReadFrameCommand, because a caller may pass an object that never
    // went through the text parser.
    if (platform::jsonDepth(object) > kMaxDepth) {
        out.problem = "nested deeper than " + std::to_string(kMaxDepth);
        return out;
    }
    try {
        // The assignment happens only once Read returns, so a refused command leaves just the
        // problem text and no half-filled fields.
        out.command = Reader(object, limits).Read();
    } catch (const Refused& r) {
        out.problem = r.why;
    }
    return out;
}

FrameCommandRead ReadFrameCommand(std::string_view text, const FrameCommandLimits& limits) {
    FrameCommandRead out;
    // Tested before parsing, so an overlong text costs no parsing work.
    if (text.size() > limits.maxTextBytes) {
        out.problem = "longer than " + std::to_string(limits.maxTextBytes) + " bytes";
        return out;
    }
    auto parsed = platform::parseJsonWithin(text, kMaxDepth);
    if (!parsed) {
        out.problem = parsed.error();
        return out;
    }
    return ReadFrameCommandObject(*parsed, limits);
}

}  // namespace ardenfall
