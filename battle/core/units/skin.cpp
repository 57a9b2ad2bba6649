/*
 * Names a skin and sorts skin names into families, and tells the component registry which fields a
 * skin record has. The name comes from the record itself or from the object it sits on, and
 * GetType derives its form from that. The two static name tests keep no state: both lower-case
 * their input first, then look for family words anywhere in it.
 */
#include "battle/core/units/skin.h"

#include <cctype>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

namespace ardenfall {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Case-sensitive, so both the text and the part must already be in lower case.
bool Has(const std::string& lower, std::string_view part) { return lower.find(part) != std::string::npos; }

}  // namespace

// GetSkinOrderid returns indexes into this list as literal numbers, so reordering it means
// changing them too.
const std::array<std::string, 8> Skin::SkinOrder = {"default", "Leaf",   "Ice",     "Savage",
                                                    "Lava",    "Undead", "Voltaic", "Vamp"};

// A skin without an object must have name_ set, since an empty one falls through to gameObject().
const std::string& Skin::Name() const { return name_.empty() ? gameObject().name() : name_; }

std::string Skin::GetType() const {
    std::string out = Name();
    // Only the first letter changes: "IceFur" becomes "iceFur". The check keeps an empty name from
    // being indexed.
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

std::int32_t Skin::GetSkinOrderid(std::string_view name) {
    const std::string n = Lower(name);
    // The first match wins, so the order of the tests decides names with two family words:
    // "Ice_Vamp" gives 2, not 7.
    if (Has(n, "savage") || Has(n, "fur")) return 3;
    if (Has(n, "ice")) return 2;
    if (Has(n, "lava")) return 4;
    if (Has(n, "vamp") || Has(n, "purple")) return 7;
    if (Has(n, "undead")) return 5;
    if (Has(n, "leaf")) return 1;
    if (Has(n, "voltaic")) return 6;
    return 0;
}

bool Skin::IsSameSkin(std::string_view a, std::string_view b) {
    // An empty name matches nothing, not even another empty one.
    if (a.empty() || b.empty()) return false;
    const std::string x = Lower(a), y = Lower(b);
    if (x == y) return true;
    // "Fur" and "Savage" count as one skin, as do "Purple" and "Vamp" below. Other families need
    // the whole name equal: "Leaf" and "Leaf2" differ here, though both have order id 1.
    if ((Has(x, "savage") || Has(x, "fur")) && (Has(y, "savage") || Has(y, "fur"))) return true;
    return (Has(x, "vamp") || Has(x, "purple")) && (Has(y, "vamp") || Has(y, "purple"));
}

void Skin::registerComponents() {
    // Each string is the key the registry knows the field by; name_ is not among them.
    engine::ComponentRegistry::instance()
        .add<Skin>("Skin")
        .field("unitType", &Skin::unitType)
        .field("isStatueSkin", &Skin::isStatueSkin)
        .field("hasLifeSteal", &Skin::hasLifeSteal)
        .field("hasDamageReflect", &Skin::hasDamageReflect)
        .field("hasIncreasedBuildSpeed", &Skin::hasIncreasedBuildSpeed)
        .field("hasStunReduction", &Skin::hasStunReduction)
        .field("hasSlowWhenDamageEnemy", &Skin::hasSlowWhenDamageEnemy)
        .field("hasBonusToZombie", &Skin::hasBonusToZombie)
        .field("isResistantToPoison", &Skin::isResistantToPoison)
        .field("hasBuildCostDecrease", &Skin::hasBuildCostDecrease)
        .field("hasExtraHealth", &Skin::hasExtraHealth)
        .field("hasSpawnDeadOnDeath", &Skin::hasSpawnDeadOnDeath)
        .field("hasUserControlledBurn", &Skin::hasUserControlledBurn)
        .field("hasUserControlledSpeedAndAttackSpeed", &Skin::hasUserControlledSpeedAndAttackSpeed)
        .field("hasUserControlledFreeze", &Skin::hasUserControlledFreeze)
        .field("hasUserControlledSplash", &Skin::hasUserControlledSplash)
        .field("hasUserControlledExtraSpeed", &Skin::hasUserControlledExtraSpeed)
        .field("hasVoltaicCharge", &Skin::hasVoltaicCharge)
        .field("doesUnlockExtraSpell", &Skin::doesUnlockExtraSpell)
        .field("slot_helm", &Skin::slot_helm)
        .field("slot_weapon", &Skin::slot_weapon)
        .field("slot_arrow", &Skin::slot_arrow)
        .field("slot_bag", &Skin::slot_bag)
        .field("slot_quiver", &Skin::slot_quiver);
}

}  // namespace ardenfall
