/*
 * Keeps one table of descriptors by unit kind, which registration fills through Describe and
 * readers query through Of, All and HitTimeQ12.
 */
#include "battle/core/units/kind_descriptor.h"

#include "battle/core/fixedpoint/q12.h"

namespace ardenfall {

namespace {

std::map<UnitType, KindDescriptor>& Table() {
    static std::map<UnitType, KindDescriptor> table;
    return table;
}

}  // namespace

KindDescriptor& Kinds::Describe(UnitType kind) { return Table()[kind]; }

const KindDescriptor& Kinds::Of(UnitType kind) {
    static const KindDescriptor none;
    const auto& table = Table();
    // Looked up with find, since operator[] would add an entry for an undescribed kind and All
    // would then list it.
    const auto it = table.find(kind);
    return it == table.end() ? none : it->second;
}

const std::map<UnitType, KindDescriptor>& Kinds::All() { return Table(); }

std::int32_t Kinds::HitTimeQ12(std::string_view animation, UnitType kind) {
    const KindDescriptor& own = Of(kind);
    // Zero counts as a fixed time too; 0.5 s becomes 2048.
    if (own.fixedHitTime >= 0.0f) return FixedPoint::FloatToQ12(own.fixedHitTime);
    // Kinds share figures, so an animation's time holds for whichever kind plays it.
    for (const auto& [k, d] : Table()) {
        for (const HitTime& h : d.hitTimes) {
            if (h.animation == animation) return FixedPoint::FloatToQ12(h.seconds);
        }
    }
    return 0;
}

}  // namespace ardenfall
