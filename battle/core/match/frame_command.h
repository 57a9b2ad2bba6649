#pragma once
// Frame commands: the JSON objects through which every player action reaches an online
// battle. The service relays them to every device, and each device applies a relay frame's
// commands in arrival order in the same logic frame.
//
// A command comes from another device and is not trusted. Reading turns its text into a
// checked FrameCommand or refuses it with a reason; the same text gives the same outcome on
// every device, and a refused command changes nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ardenfall {

enum class HandleType : std::int32_t {
    CREATE_ROLE = 0,
    CANCEL_CREATE = 1,
    USE_SPELL = 2,
    CHANGE_STATE = 3,
    CHOOSE_ROLE = 4,
    ROLE_HANDLE = 5,
    SKILL = 6,
    GENERAL_COMMAND = 7,
};

// The largest command the game sends (an archer's aim with a long player id) is under 400
// bytes; anything far beyond is not ours.
inline constexpr std::size_t kDefaultMaxFrameCommandBytes = 2048;

struct FrameCommandLimits {
    std::size_t maxTextBytes = kDefaultMaxFrameCommandBytes;
    std::size_t maxStringBytes = 128;  // "playerid", "hand"
    std::int32_t maxSpellItem = 1000;
    std::int32_t deselectRole = 1000;  // "Role" that lets the selection go; larger is refused
};

// The button flags a unit-control command may set.
enum class ButtonKey { Primary, Secondary, Skill, Skill2 };
// The special moves a unit-control command may ask for.
// Roll and ZozodoTarget are the volley general's roll and volley command.
enum class SpecialMove { JumpAttack, HeadButt, ThrowSpear, CastStun, Slash, Roll, ZozodoTarget };
constexpr std::uint8_t Bit(SpecialMove m) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(m)); }

struct FrameCommand {
    HandleType kind = HandleType::SKILL;
    std::int32_t team = 1;          // 1 or -1
    std::int32_t teamPlayerId = 1;  // 1 or 2
    std::optional<std::string> playerid;

    // CREATE_ROLE, CANCEL_CREATE, and the kind-wide general commands: a real unit kind.
    std::optional<std::int32_t> unitType;  // a valid UnitType value
    // USE_SPELL
    std::optional<std::int32_t> spellType;
    bool isSkill = false;
    // CHANGE_STATE: 0 garrison, 1 defend, 2 attack
    std::optional<std::int32_t> state;
    // CHOOSE_ROLE: 0..deselectRole
    std::optional<std::int32_t> role;

    // ROLE_HANDLE
    bool run = false;
    float positionX = 0.0f, positionY = 0.0f;  // |v| < 2^19, so v × 4096 fits 32 bits; bounded by the steered unit's speed
    bool handle = false;
    bool otherHandle = false;
    std::uint8_t specialMoves = 0;           // bit per SpecialMove whose key is true
    std::optional<ButtonKey> button;         // the first button key present
    bool buttonDown = false;
    std::optional<bool> isAiming, isReleaseAttack, userControllerAim, ondrag;
    std::optional<float> aim;        // degrees, -360..360
    std::optional<float> power;      // 0..1
    std::optional<float> drawPower;  // 0..1
    std::optional<std::int32_t> facing;  // 1 or -1

    // SKILL: the casting point's skill and x; nothing applies them.
    std::optional<std::int32_t> skillType;
    std::optional<float> pos;

    // GENERAL_COMMAND
    std::string hand;
    std::optional<std::int32_t> stance;  // a stance-control step: 1 forward, any other back
    std::optional<std::int32_t> lastUnitStanceType;
    std::optional<std::int32_t> lastUnitStance;
    bool lastIsCenter = false;
    std::optional<std::int32_t> selectUnit;  // a unit id
    bool controller = false;
    std::optional<std::int32_t> unit;  // a unit id
    bool flag = false;

    bool operator==(const FrameCommand&) const = default;
};

struct FrameCommandRead {
    std::optional<FrameCommand> command;  // none: refused
    std::string problem;                  // why it was refused
};

// Parses and checks a command text (the size cap first).
FrameCommandRead ReadFrameCommand(std::string_view text, const FrameCommandLimits& limits = {});
// Checks an already parsed command (replays) by the same rules, its nesting included: a
// command the text reader would refuse is refused here too.
FrameCommandRead ReadFrameCommandObject(const nlohmann::json& object, const FrameCommandLimits& limits = {});

// The object of a command: "HandType", "Team", "teamPlayerId", "playerid" when set, and the
// keys the reader takes for the command's kind, in the forms it takes them. Reading it back
// gives the same command for any command the reader gives; numbers must be what peers can
// carry (32-bit floats, so integers up to 2^24 exactly).
nlohmann::json FrameCommandObject(const FrameCommand& command);
// Its JSON text.
std::string WriteFrameCommand(const FrameCommand& command);

// Applies a read command to the battle now: in a logic frame for relayed commands, at once
// for the offline interface. False when the battle state refused it (one log line).
bool ApplyFrameCommand(const FrameCommand& command);

}  // namespace ardenfall
