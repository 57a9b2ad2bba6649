#pragma once
// Forward declarations of battle/control's classes, for headers that only name them.

namespace ardenfall {

class GameCamera;
class GameController;
class Level;
class UserInterface;

}  // namespace ardenfall
