#pragma once
// The archer kind's part of the kinds' registration: its component with the template fields
// and the bow draw that a frame command of the steered archer reaches it by.

namespace ardenfall {

void RegisterArcherKind();

}  // namespace ardenfall
