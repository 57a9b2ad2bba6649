#pragma once
// The per-user folders of the game, after the XDG base-directory rules:
// data in $XDG_DATA_HOME/ardenfall (else ~/.local/share/ardenfall), settings in
// $XDG_CONFIG_HOME/ardenfall (else ~/.config/ardenfall). Relative XDG values are
// ignored, as the rules say.
#include <filesystem>

namespace platform {

std::filesystem::path userDataDir();
std::filesystem::path userConfigDir();

}  // namespace platform
