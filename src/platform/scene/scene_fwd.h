#pragma once
// Forward declarations of the scene's types, for headers that only pass them around.

namespace engine {

class Engine;
struct EngineConfig;
class Scene;
class SceneObject;
class Transform;
class Component;
class Routine;
struct RoutineHandle;
class RoutineRunner;
struct Time;

}  // namespace engine
