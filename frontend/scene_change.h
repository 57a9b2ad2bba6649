#pragma once
// A screen's way out to another scene: through the loading overlay, with the miner
// animation and the menus' 0.25 s minimum, the held scene handle released first.
#include <string>

namespace ardenfall {

// Asks the overlay for the change; before the overlay exists the load waits for it.
bool ChangeSceneThroughOverlay(const std::string& sceneName);

// Whether the asset catalog has a scene of this name.
bool IsSceneInCatalog(const std::string& sceneName);

// A screen asked for at launch (--scene): once the start-up data is in and the main menu is
// up, it is opened as if a menu button had asked for it ("" = stay in the main menu).
inline std::string sceneOnStart;
// Opens `sceneOnStart` when its time has come, once; a name the game has no screen for is
// logged and the main menu stays.
void OpenSceneOnStart();

}  // namespace ardenfall
