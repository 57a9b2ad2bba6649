#pragma once
// A unit's place read without leaving the caller: the AIs read places dozens of times a
// step, and the out-of-line accessor cost as much as the comparisons it fed. The value is
// exactly Unit::Position()'s.
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

inline engine::Vec3 PlaceOf(const Unit& u) { return u.gameObject().transform().position(); }
inline engine::Vec3 PlaceOf(const Unit* u) { return PlaceOf(*u); }

}  // namespace ardenfall
