#pragma once
// What the battle knows of a unit kind, kept in one place: each kind's registration fills its
// own descriptor, and the battle asks a descriptor's traits instead of naming kinds. A kind
// nobody described reads as an empty descriptor (no template of its own, no traits, no moves).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/units/unit_type.h"

namespace ardenfall {

class Ai;
class Unit;
enum class SpecialMove;

// What sets a kind apart where the battle must treat it differently.
enum class KindTrait : std::uint32_t {
    // A steered unit of it draws a bow or a throw the player aims: the aim of frame commands,
    // the bow panel and the predicted path.
    Aims = 1u << 0,
    // Leads the volley of the bowmen it commands (the predicted path shows the led shots).
    LeadsVolley = 1u << 1,
    // Counts in the crowd of bowmen by which the stuck arrows of a battle fade sooner.
    ArrowCrowd = 1u << 2,
    // Built from a build queue in a match, it keeps to its side's formation.
    KeepsFormationWhenQueued = 1u << 3,
    // Not built on the field: it climbs out of the ground by the enemy's foremost unit.
    RisesAtEnemy = 1u << 4,
    // Works the mines: not military population, and never the place a riser comes up at.
    Worker = 1u << 5,
    // A structure of a side (never the place a riser comes up at).
    Structure = 1u << 6,
    // Counts as military population only while its side has no centre tower.
    MilitaryOnlyWithoutTower = 1u << 7,
    // Each one built so far makes the next dearer.
    CostRisesPerBuild = 1u << 8,
    // A general placed on the generals' row of the formation beside the bowmen.
    BowGeneral = 1u << 9,
    // The control panel of a steered unit of it shows no block button.
    NoBlockButton = 1u << 10,
};

// The control panel the interface shows for a steered unit of the kind.
enum class ControlPanel { Sword, Bow, Spear, Mage, Giant, Miner };

// The seconds into an attack animation at which its blow lands, in a match.
struct HitTime {
    std::string animation;
    float seconds = 0.0f;
};

// The special moves a steered unit of a kind makes on its player's buttons: the secondary
// button (default: block), the side's first skill button and the player's second skill button.
struct KindActions {
    std::function<void(Unit&)> secondary;
    std::function<void(Unit&)> firstSkill;
    std::function<void(Unit&)> secondSkill;
};

// The skill buttons of a steered unit's control panel: their labels (null: that button stays
// hidden) and, when `placed`, their x beside the attack button in button spacings.
struct KindSkillButtons {
    const char* label = nullptr;
    const char* label2 = nullptr;
    bool placed = false;
    float offset = 0.0f;
    float offset2 = 0.0f;
};

struct KindDescriptor {
    // The unit template the kind is made from ("" : none of its own).
    std::string templateName;
    // The kind's name in a Chinese interface ("" : the undead default); the castle's own
    // archer reads `castleRoleName` where it has one.
    std::string roleName;
    std::string castleRoleName;
    std::uint32_t traits = 0;
    ControlPanel panel = ControlPanel::Sword;
    // The blows of the kind's attack animations.
    std::vector<HitTime> hitTimes;
    // Every blow of the kind lands at this time whatever the animation (< 0: by animation).
    float fixedHitTime = -1.0f;
    // The special moves a frame command can ask of the kind, the first asked one of them wins.
    std::vector<SpecialMove> specialMoves;
    KindActions actions;
    KindSkillButtons skillButtons;
    // The AI a unit of the kind gets each time its class sets it up (none: the AI the unit base
    // gave it). Null for a unit of another class.
    std::unique_ptr<Ai> (*makeAi)(Unit& unit) = nullptr;

    bool Has(KindTrait t) const { return (traits & static_cast<std::uint32_t>(t)) != 0; }
    KindDescriptor& With(KindTrait t) {
        traits |= static_cast<std::uint32_t>(t);
        return *this;
    }
};

class Kinds {
public:
    // The kind's descriptor for its registration to fill; made empty on first use.
    static KindDescriptor& Describe(UnitType kind);
    // The kind's descriptor; an empty one for a kind nobody described.
    static const KindDescriptor& Of(UnitType kind);
    static bool Has(UnitType kind, KindTrait t) { return Of(kind).Has(t); }
    // The time of an animation's blow for a unit of `kind` (1/4096 s): the kind's own fixed time,
    // else the time any kind gave the animation; 0 for an animation nobody timed.
    static std::int32_t HitTimeQ12(std::string_view animation, UnitType kind);
    // Every described kind, in kind order.
    static const std::map<UnitType, KindDescriptor>& All();
};

}  // namespace ardenfall
