#pragma once
// Forward declarations of startup's classes, for headers that only name them.

namespace ardenfall {

class GameSettings;
class MemoryManager;
class Pools;

}  // namespace ardenfall
