#pragma once
// Forward declarations of battle/control's classes, for headers that only name them.

namespace ardenfall {

class GameCamera;
class GameController;
class Level;
class LevelLoader;
// The side AI's opponent personality (owned by the AI); only passed through here.
class Personality;
class UserInterface;

}  // namespace ardenfall
