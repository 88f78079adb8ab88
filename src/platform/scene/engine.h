#pragma once
// The engine: scenes and their objects, the frame loop, time, delayed invocation, routines, and
// the services the game reaches through it (content, preferences, haptics, random numbers).
//
// One frame (Frame(dt)):
//  1. the frame count advances, then scene loads requested during the previous frame are applied,
//     then asynchronous scene operations advance (one step each; those that complete build or
//     destroy their scene's objects here, see streaming/scene_operation.h);
//  2. time advances (dt is cut to maximumDeltaTime, game time runs at timeScale), then the frame
//     hooks run in the order they were added (asset streaming advances its loads here);
//  3. physics steps: while a whole fixed step of game time is due, FixedUpdate on every
//     component, then the fixed-step hooks (physics contacts);
//  4. Start of components that have not started, then Update;
//  5. delayed invocations whose time has come, then routines;
//  6. LateUpdate;
//  7. objects and components destroyed during the frame are removed.
// Components are driven in the order they woke up; the order is deterministic.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/content/registry.h"
#include "platform/core/random.h"
#include "platform/core/type_name.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/time.h"
#include "platform/streaming/scene_operation.h"

namespace engine {

namespace prefs {
class Store;
}
class Haptics;

struct EngineConfig {
  std::filesystem::path assetsRoot;
  unsigned long long seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (the last one created that still lives).
  static Engine& Instance();
  static Engine* TryInstance();

  [[nodiscard]] Time& GetTime() { return _time; }
  [[nodiscard]] const Time& GetTime() const { return _time; }
  [[nodiscard]] content::ContentRegistry& Registry() { return _registry; }
  [[nodiscard]] content::AssetDatabase& Assets() { return _assets; }
  [[nodiscard]] Random& GetRandom() { return _random; }
  [[nodiscard]] prefs::Store& Prefs();
  void SetPrefs(std::unique_ptr<prefs::Store> store);
  [[nodiscard]] Haptics& GetHaptics();

  // A per-engine service of type T (physics, navigation...), made with `T(Engine&)` on first use
  // and owned by the engine; it outlives every scene object.
  template <class T>
  T& Extension() {
    auto& slot = _extensions[TypeIdOf<T>()];
    if (!slot) slot = std::make_shared<T>(*this);
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  [[nodiscard]] T* FindExtension() const {
    auto it = _extensions.find(TypeIdOf<T>());
    return it == _extensions.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Layer names by index, from the build settings ("layers"; default just "Default").
  static constexpr std::size_t kMaxLayers = 32;
  [[nodiscard]] const std::vector<std::string>& LayerNames() const { return _layerNames; }
  // The index of a layer name, or -1.
  [[nodiscard]] int LayerIndex(std::string_view name) const;
  void SetHaptics(std::unique_ptr<Haptics> haptics);

  // --- scene objects
  // A new live object at the root of the active scene.
  SceneObject& CreateObject(std::string name);
  // Destroys at the end of the frame (an object with its children and components).
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);
  // Moves a root object to the survivor scene.
  void DontDestroyOnLoad(SceneObject& object);
  // Copies of a template's root objects (in file order) in the active scene, under `parent`.
  std::vector<SceneObject*> Instantiate(const content::Template& templ, Transform* parent = nullptr);
  // A copy of an object read from content (its authored state, with its children).
  SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);

  // --- scenes
  [[nodiscard]] int SceneCountInBuildSettings() const { return static_cast<int>(_buildScenes.size()); }
  [[nodiscard]] const std::string& ScenePathInBuildSettings(int buildIndex) const {
    return _buildScenes.at(static_cast<std::size_t>(buildIndex));
  }
  // Loads a scene at the start of the next frame. Single replaces every loaded scene (objects
  // marked to survive stay); Additive adds it. Unknown indices are logged and ignored.
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads a scene now (the host's first scene); throws ContentError on bad content.
  Scene& LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  void UnloadScene(Scene& scene);
  [[nodiscard]] Scene* ActiveScene() const { return _activeScene; }
  void SetActiveScene(Scene& scene) { _activeScene = &scene; }
  [[nodiscard]] std::vector<Scene*> LoadedScenes() const;
  // Loads a scene over the next frames (see streaming/scene_operation.h); a scene is named by its
  // file name without extension ("game") or by its path in the build settings. An unknown scene
  // is logged and gives a failed operation.
  streaming::SceneOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  streaming::SceneOperation LoadSceneAsync(const std::string& sceneName, LoadSceneMode mode = LoadSceneMode::Single);
  // Destroys the scene's objects and removes it at the start of the next frame; asking twice gives
  // the same operation. The survivor scene and scenes not loaded give a failed operation.
  streaming::SceneOperation UnloadSceneAsync(Scene& scene);
  // The loaded scenes in load order, the survivor scene left out; null when out of range or unknown
  // (by name: the first loaded scene of that name).
  [[nodiscard]] int SceneCount() const { return static_cast<int>(LoadedScenes().size()); }
  [[nodiscard]] Scene* GetSceneAt(int index) const;
  [[nodiscard]] Scene* GetSceneByName(std::string_view name) const;
  [[nodiscard]] Scene& SurvivorScene() { return *_survivors; }

  // --- frame
  void Frame(float unscaledDeltaTime);
  // Called after the components' FixedUpdate on every physics step.
  void AddFixedStepHook(std::function<void()> hook) { _fixedStepHooks.push_back(std::move(hook)); }
  // Called once per frame, after time advances and before physics and Update (step 2 above).
  void AddFrameHook(std::function<void()> hook) { _frameHooks.push_back(std::move(hook)); }
  void Invoke(Component& component, std::string method, float delay);
  void CancelInvoke(const Component& component);
  [[nodiscard]] RoutineRunner& Routines() { return _routines; }
  // Called after every scene load, once its objects are awake and enabled.
  void SetSceneLoadedHook(std::function<void(Scene&)> hook) { _sceneLoadedHook = std::move(hook); }
  // Reads the build settings (scene list, physics step); LoadScene does it on first use.
  void ReadBuildSettings();
  // Ends the frame loop: a frame that starts after this does nothing.
  void RequestQuit() { _quitRequested = true; }
  [[nodiscard]] bool QuitRequested() const { return _quitRequested; }

  // Every live object (tests and snapshots).
  [[nodiscard]] std::vector<SceneObject*> AllObjects() const;

 private:
  friend class SceneObject;
  friend class Component;
  friend struct ObjectFactoryAccess;

  SceneObject& NewObject(std::string name, Scene* scene);
  void GoLive(SceneObject& object);
  void Wake(Component& component);
  void Forget(Component& component);
  void DestroyTree(SceneObject& object);
  // Ends the events of the object's tree and detaches it, adding its objects to `freed`.
  void TearDown(SceneObject& object, std::vector<SceneObject*>& freed);
  // Frees torn-down objects in one pass over the engine's lists, so a batch of n costs O(n + N).
  void Free(const std::vector<SceneObject*>& freed);
  void FlushDestroyed();
  void ApplySceneLoad(int buildIndex, LoadSceneMode mode);
  void AdvanceSceneOperations();
  void RunStarts();
  template <class F>
  void ForEachRunning(F&& f);

  // Declared first so it is destroyed last: extensions outlive the objects that use them.
  std::unordered_map<TypeId, std::shared_ptr<void>> _extensions;
  EngineConfig _config;
  Engine* _previousInstance;
  Time _time;
  content::ContentRegistry _registry;
  content::AssetDatabase _assets;
  Random _random;
  std::unique_ptr<prefs::Store> _prefs;
  std::unique_ptr<Haptics> _haptics;

  std::vector<std::string> _buildScenes;
  std::vector<std::unique_ptr<Scene>> _scenes;
  Scene* _survivors = nullptr;
  Scene* _activeScene = nullptr;
  std::vector<std::unique_ptr<SceneObject>> _objects;
  std::vector<Component*> _running;  // woken components in wake order; null once destroyed
  std::vector<SceneObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  struct PendingLoad {
    int buildIndex;
    LoadSceneMode mode;
  };
  std::vector<PendingLoad> _pendingLoads;
  struct Invocation {
    Ref<Component> target;
    std::string method;
    double fireTime;
    long order;
  };
  std::vector<Invocation> _invocations;
  long _invocationOrder = 0;
  RoutineRunner _routines;
  std::vector<std::function<void()>> _fixedStepHooks;
  std::vector<std::function<void()>> _frameHooks;
  std::vector<std::shared_ptr<streaming::SceneOperationState>> _sceneOperations;  // in request order
  double _fixedAccumulator = 0;
  bool _quitRequested = false;
  bool _buildSettingsRead = false;
  std::function<void(Scene&)> _sceneLoadedHook;
  std::vector<std::string> _layerNames{"Default"};
};

}  // namespace engine
