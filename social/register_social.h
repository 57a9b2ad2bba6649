#pragma once

namespace ardenfall {

// The social screens' components; idempotent.
void RegisterSocialComponents();

}  // namespace ardenfall
