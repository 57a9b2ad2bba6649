#pragma once
// Forward declarations of battle/core's classes, for headers that only name them.

namespace ardenfall {

class Ai;
class AnalogPhysics;
class Arrow;
class BarImage;
class Barricades;
class Battle;
class BattleLevel;
struct BowState;
class CastleArchers;
class FightBack;
class Fog;
class FromServer;
class HealthBar;
struct LoadoutRead;
struct LoadoutReadOptions;
class LoadoutSource;
class LogicFrameListener;
class MatchManager;
class Projectiles;
class SelectedUnit;
class Shield;
class Skin;
struct SkinChoice;
class Spell;
struct StanceMemory;
class Statue;
class StatueSkin;
class StatusSynchronization;
class Team;
class TeamAi;
class Tower;
class Unit;
class UnitStatus;

}  // namespace ardenfall

namespace ardenfall::FixedPoint {

struct VInt2;

}  // namespace ardenfall::FixedPoint
