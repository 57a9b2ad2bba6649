#pragma once
// Forward declarations of engine/core's classes, for headers that only name them.

namespace engine {

class AsyncOperation;
class Component;
class ComponentRegistry;
struct ComponentType;
class DelayedCalls;
struct FieldContext;
class Object;
struct ObjectRemap;
struct Quaternion;
class RoutineScheduler;
class Scene;
class SceneManager;
class Template;
class Transform;
struct Vec3;
class World;

}  // namespace engine
