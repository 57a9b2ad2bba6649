#pragma once
// The front end's component types, and its share of the settings.
namespace platform {
struct Settings;
}

namespace ardenfall {

void RegisterFrontendComponents();
// The rating page's address.
void ApplyFrontendSettings(const platform::Settings& settings);

}  // namespace ardenfall
