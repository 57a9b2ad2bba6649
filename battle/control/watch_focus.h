#pragma once
// Where the camera looks while the computer plays both sides (--watch): at the fighting.
// The fronts are each side's fighter (no miner, no statue) nearest the other side. Fronts
// within a screen of each other clash: the view goes between them. Fronts further apart:
// the view goes with the army that has marched furthest from its own statue (or castle),
// the one bringing the fight; when neither leads by more than kLead, with the one nearer
// the view (no swinging between two mirror armies). No fighters on either side yet: the
// same between the miners furthest out. Nothing to look at: none.
#include <optional>

namespace ardenfall {

class Team;

inline constexpr float kLead = 3.0f;

std::optional<float> WatchFocus(const Team& friendly, const Team& enemy, float screenWidth, float viewX);

}  // namespace ardenfall
