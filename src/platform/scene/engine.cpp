/*
 * Owns the scenes, objects and queues of a running game and drives them one frame at a time. Frame
 * applies queued scene loads, advances the clock, runs fixed steps, updates, delayed calls and
 * routines, then frees what was destroyed. Destroy only marks and queues, leaving the work to
 * FlushDestroyed, while DestroyImmediate does it on the spot. Components enter _running when they
 * wake and leave a null behind when forgotten, so index loops over it survive handlers that create
 * or destroy things.
 */
#include "platform/scene/engine.h"

#include <algorithm>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"
#include "platform/content/object_builder.h"
#include "platform/haptics/haptics.h"
#include "platform/log/log.h"
#include "platform/prefs/memory_store.h"
#include "platform/streaming/scene_operation_state.h"

namespace engine {
namespace {
// Engines nest like a stack: each remembers the one before it in _previousInstance and puts it
// back when it goes. They must therefore be destroyed in the reverse order of their construction.
Engine* g_instance = nullptr;
}

Engine::Engine(EngineConfig config)
    : _config(std::move(config)),
      _previousInstance(g_instance),
      _assets(_config.assetsRoot, _registry),
      _random(_config.seed),
      _prefs(std::make_unique<prefs::MemoryStore>()),
      _haptics(std::make_unique<Haptics>()) {
  g_instance = this;
  // This scene comes first so that NewObject has a home for objects made while no scene is active.
  // It sits in _scenes like the others, and the code that lists or unloads scenes leaves it out by
  // comparing pointers.
  auto survivors = std::make_unique<Scene>();
  survivors->_name = "DontDestroyOnLoad";
  survivors->_loaded = true;
  _survivors = survivors.get();
  _scenes.push_back(std::move(survivors));
  log::SetClock([this] { return _time.unscaledTime; });
}

Engine::~Engine() {
  // Everything goes, survivors included, with its events.
  std::vector<Ref<SceneObject>> roots;
  for (auto& scene : _scenes)
    for (SceneObject* o : scene->_roots) roots.emplace_back(o);
  // The references are weak because an OnDestroy run for one root may destroy another before its
  // turn.
  for (auto& r : roots)
    if (SceneObject* o = r.Get()) DestroyImmediate(*o);
  _objects.clear();
  // The clock set in the constructor captures this engine, so it has to be replaced as well: by
  // the previous engine's clock, or by none.
  g_instance = _previousInstance;
  if (Engine* previous = g_instance)
    log::SetClock([previous] { return previous->_time.unscaledTime; });
  else
    log::SetClock(nullptr);
}

Engine& Engine::Instance() {
  if (!g_instance) throw std::logic_error("no engine exists");
  return *g_instance;
}
Engine* Engine::TryInstance() { return g_instance; }

prefs::Store& Engine::Prefs() { return *_prefs; }
void Engine::SetPrefs(std::unique_ptr<prefs::Store> store) {
  if (_prefs) _prefs->EndFrame();  // what the old store was asked to commit is not lost
  _prefs = std::move(store);
}
Haptics& Engine::GetHaptics() { return *_haptics; }
void Engine::SetHaptics(std::unique_ptr<Haptics> haptics) { _haptics = std::move(haptics); }

// --- objects

SceneObject& Engine::NewObject(std::string name, Scene* scene) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& raw = *object;
  // The given scene wins, then the active one, then the survivors. An object created before any
  // scene is active thus stays when a later Single load unloads the rest.
  raw._scene = scene ? scene : _activeScene ? _activeScene : _survivors;
  raw._scene->_roots.push_back(&raw);
  _objects.push_back(std::move(object));
  return raw;
}

SceneObject& Engine::CreateObject(std::string name) {
  SceneObject& object = NewObject(std::move(name), nullptr);
  GoLive(object);
  return object;
}

// SyncActivation does nothing until _live is set, so no event fires while an object is still being
// put together. The loop goes by index and rereads the size, so an Awake that adds components to
// this object neither breaks it nor has them missed.
void Engine::GoLive(SceneObject& object) {
  object._live = true;
  for (std::size_t i = 0; i < object._components.size(); ++i) object._components[i]->SyncActivation();
}

// Appending makes the order of waking the order in which events run. Gaps are not reused, as that
// would let a newcomer run ahead of older components.
void Engine::Wake(Component& component) {
  component._runningSlot = _running.size();
  _running.push_back(&component);
}

// Constant time: destroying n components (a level's worth) must not cost n squared.
void Engine::Forget(Component& component) {
  const std::size_t slot = component._runningSlot;
  // A component that never woke has slot -1, which fails the range test. The entry is nulled
  // rather than erased, so loops under way keep their place and the slots stored in other
  // components stay right.
  if (slot < _running.size() && _running[slot] == &component) _running[slot] = nullptr;
  component._runningSlot = static_cast<std::size_t>(-1);
  _routines.StopOwnedBy(&component);
  CancelInvoke(component);
}

// Marks the whole subtree but queues only its top, since TearDown walks the children itself.
// Destroying a parent and then its child queues one entry, the other order queues two. No
// OnDisable is sent here, so the components keep getting updates until the flush.
void Engine::Destroy(SceneObject& object) {
  if (object._destroyRequested) return;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->_destroyRequested = true;
    for (Transform* c : o->_transform.Children()) stack.push_back(&c->Object());
  }
  _destroyQueue.push_back(&object);
}

// The component keeps its updates until the flush, but a delayed call that falls due before then
// is skipped because Frame checks this flag.
void Engine::Destroy(Component& component) {
  if (component._destroyRequested) return;
  component._destroyRequested = true;
  _componentDestroyQueue.push_back(&component);
}

void Engine::DestroyImmediate(Component& component) {
  SceneObject& owner = *component._owner;
  // Set before the handlers run, so a Destroy of the same component from inside them returns early
  // instead of queueing it.
  component._destroyRequested = true;
  if (component._enableCalled) {
    component._enableCalled = false;
    component.Dispatch(&Component::OnDisable, "OnDisable");
  }
  // A component that never woke gets no OnDestroy, and no OnDisable either, since it was never
  // enabled.
  if (component._awoken) component.Dispatch(&Component::OnDestroy, "OnDestroy");
  Forget(component);
  std::erase(_componentDestroyQueue, &component);  // a deferred Destroy of it may be pending
  auto& list = owner._components;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) {
    // Moving the pointer out first means the destructor runs after the list has closed up. The
    // reference passed in is dangling once this block ends.
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
  }
}

void Engine::DestroyTree(SceneObject& object) {
  // Disable the whole tree first, then destroy (children before parents), so OnDestroy sees no
  // part of the tree still running.
  auto disable = [](auto& self, SceneObject& o) -> void {
    o._destroyRequested = true;
    for (std::size_t i = 0; i < o._components.size(); ++i) {
      Component& c = *o._components[i];
      c._destroyRequested = true;
      if (c._enableCalled) {
        c._enableCalled = false;
        c.Dispatch(&Component::OnDisable, "OnDisable");
      }
    }
    // Iterates over a copy, so a handler that adds or moves children does not invalidate the loop.
    std::vector<Transform*> children = o._transform.Children();
    for (Transform* child : children) self(self, child->Object());
  };
  // The components stay in place after their events and are released together with their object in
  // Free. Forget also runs for those that never woke, since delayed calls or routines may be
  // registered for them.
  auto destroy = [this](auto& self, SceneObject& o) -> void {
    std::vector<Transform*> children = o._transform.Children();
    for (Transform* child : children) self(self, child->Object());
    for (std::size_t i = 0; i < o._components.size(); ++i) {
      Component& c = *o._components[i];
      if (c._awoken) c.Dispatch(&Component::OnDestroy, "OnDestroy");
      Forget(c);
    }
  };
  disable(disable, object);
  destroy(destroy, object);
}

// Teardown and freeing are separate so that FlushDestroyed can tear down many trees and then sweep
// the object list once.
void Engine::DestroyImmediate(SceneObject& object) {
  std::vector<SceneObject*> freed;
  TearDown(object, freed);
  Free(freed);
}

// Sends the events, appends the tree's objects to `freed` and cuts their links. The memory stays
// valid until Free, and _tornDown keeps an object from being listed twice.
void Engine::TearDown(SceneObject& object, std::vector<SceneObject*>& freed) {
  if (object._tornDown) return;
  Ref<SceneObject> alive(&object);
  DestroyTree(object);
  if (!alive || object._tornDown) return;  // an OnDestroy destroyed it already
  std::vector<SceneObject*> stack{&object};
  // The list may already hold other trees. If it has 3 entries now, this tree starts at index 3
  // and the last loop cuts links from there on.
  const std::size_t first = freed.size();
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    if (o->_tornDown) continue;
    o->_tornDown = true;
    freed.push_back(o);
    for (Transform* c : o->_transform.Children()) stack.push_back(&c->Object());
  }
  // Must come before the loop below clears _parent, because a surviving parent still has to drop
  // this object from its children.
  object._transform.DetachFromParent();
  for (std::size_t i = first; i < freed.size(); ++i) {
    freed[i]->_transform._children.clear();
    freed[i]->_transform._parent = nullptr;
  }
}

// The set makes each lookup constant, so freeing many objects from a large scene stays linear.
// _objects is swept last because that destroys the objects, while the sweep of the component queue
// still reads each component's owner.
void Engine::Free(const std::vector<SceneObject*>& freed) {
  if (freed.empty()) return;
  const std::unordered_set<const SceneObject*> doomed(freed.begin(), freed.end());
  std::unordered_set<Scene*> scenes;
  for (SceneObject* o : freed)
    if (o->_scene) scenes.insert(o->_scene);
  for (Scene* scene : scenes) std::erase_if(scene->_roots, [&](SceneObject* o) { return doomed.count(o) != 0; });
  std::erase_if(_destroyQueue, [&](SceneObject* q) { return doomed.count(q) != 0; });
  std::erase_if(_componentDestroyQueue, [&](Component* c) { return doomed.count(c->_owner) != 0; });
  std::erase_if(_objects, [&](const std::unique_ptr<SceneObject>& o) { return doomed.count(o.get()) != 0; });
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
  // A child would still be destroyed with its parent's tree when that scene unloads, so only roots
  // are accepted.
  if (object._transform.Parent()) {
    log::Warning("DontDestroyOnLoad only works for root objects: " + object.Name());
    return;
  }
  if (object._scene == _survivors) return;
  auto& roots = object._scene->_roots;
  roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
  // The whole tree changes scene, but only its top moves between the two root lists.
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->_scene = _survivors;
    for (Transform* c : o->_transform.Children()) stack.push_back(&c->Object());
  }
  _survivors->_roots.push_back(&object);
}

std::vector<SceneObject*> Engine::Instantiate(const content::Template& templ, Transform* parent) {
  return content::BuildObjects(*this, templ.Document(), templ.Path(), _activeScene, parent);
}

// The builder receives the original's document and source id, not the object itself, so values
// changed at run time do not carry over to the copy. An object made by CreateObject without a
// source cannot be copied and throws.
SceneObject& Engine::Instantiate(const SceneObject& original, Transform* parent) {
  const auto& source = original.Source();
  if (!source) throw std::logic_error("only objects read from content can be copied: " + original.Name());
  std::vector<SceneObject*> roots =
      content::BuildObjects(*this, source->document, source->file, _activeScene, parent, &original.SourceId(), source);
  return *roots.front();
}

// Objects marked by Destroy exist until the flush but are already left out here.
std::vector<SceneObject*> Engine::AllObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& o : _objects)
    if (!o->_destroyRequested) out.push_back(o.get());
  return out;
}

// --- scenes

void Engine::ReadBuildSettings() {
  if (_buildSettingsRead) return;
  auto document = _assets.ReadJson("build_settings.json");
  auto scenes = document->find("scenes");
  if (scenes == document->end() || !scenes->is_array())
    throw content::ContentError("build_settings.json", "/scenes", "expected an array of scene paths");
  for (std::size_t i = 0; i < scenes->size(); ++i) {
    if (!(*scenes)[i].is_string())
      throw content::ContentError("build_settings.json", "/scenes/" + std::to_string(i), "expected a scene path");
    _buildScenes.push_back((*scenes)[i].get<std::string>());
  }
  if (auto step = document->find("fixedDeltaTime"); step != document->end()) {
    // Below a millisecond a frame would run thousands of physics steps (a run that seems to hang).
    if (!step->is_number() || !(step->get<double>() >= 0.001 && step->get<double>() <= 1))
      throw content::ContentError("build_settings.json", "/fixedDeltaTime", "expected seconds from 0.001 to 1");
    _time.fixedDeltaTime = step->get<float>();
  }
  if (auto layers = document->find("layers"); layers != document->end()) {
    if (!layers->is_array() || layers->empty() || layers->size() > kMaxLayers)
      throw content::ContentError("build_settings.json", "/layers",
                                  "expected 1 to " + std::to_string(kMaxLayers) + " layer names");
    // The authored names replace the present ones entirely, and a name's position becomes its
    // layer number.
    _layerNames.clear();
    for (std::size_t i = 0; i < layers->size(); ++i) {
      const auto& name = (*layers)[i];
      std::string path = "/layers/" + std::to_string(i);
      if (!name.is_string() || name.get<std::string>().empty())
        throw content::ContentError("build_settings.json", path, "expected a layer name");
      // Only the names added so far are searched, so a list of A, B, A reports the error at
      // /layers/2.
      if (LayerIndex(name.get<std::string>()) >= 0)
        throw content::ContentError("build_settings.json", path, "duplicate layer name");
      _layerNames.push_back(name.get<std::string>());
    }
  }
  // A misspelt optional key would otherwise be ignored without a word and its default kept.
  for (auto it = document->begin(); it != document->end(); ++it)
    if (it.key() != "scenes" && it.key() != "fixedDeltaTime" && it.key() != "layers")
      throw content::ContentError("build_settings.json", "/" + it.key(), "unknown field");
  _buildSettingsRead = true;
}

int Engine::LayerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < _layerNames.size(); ++i)
    if (_layerNames[i] == name) return static_cast<int>(i);
  return -1;
}

// Only queues the request. The next Frame applies it before any update, so a component that asks
// for a Single load is not destroyed in the middle of its own handler.
void Engine::LoadScene(int buildIndex, LoadSceneMode mode) {
  ReadBuildSettings();
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
    log::Error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded: it is not in the build settings");
    return;
  }
  _pendingLoads.push_back({buildIndex, mode});
}

Scene& Engine::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
  ReadBuildSettings();
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
    throw content::ContentError("build_settings.json", "/scenes",
                                "no scene with build index " + std::to_string(buildIndex));
  if (mode == LoadSceneMode::Single) {
    // LoadedScenes returns its own list, so UnloadScene can erase from _scenes during the loop.
    std::vector<Scene*> old = LoadedScenes();
    for (Scene* scene : old) UnloadScene(*scene);
  }
  const std::string& path = _buildScenes[buildIndex];
  auto scene = std::make_unique<Scene>();
  scene->_buildIndex = buildIndex;
  scene->_path = path;
  scene->_name = std::filesystem::path(path).stem().string();
  Scene& raw = *scene;
  _scenes.push_back(std::move(scene));
  // Made active before its objects are built, so that anything an Awake creates without naming a
  // scene lands in this one. An additive load takes over only when no scene is active.
  if (mode == LoadSceneMode::Single || !_activeScene) _activeScene = &raw;
  try {
    auto document = _assets.ReadJson(path);
    content::BuildObjects(*this, document, path, &raw, nullptr);
  } catch (...) {
    // Removes whatever was built before the failure. In Single mode the old scenes are already
    // gone by now and do not come back.
    UnloadScene(raw);
    throw;
  }
  raw._loaded = true;
  log::Info("Scene " + std::to_string(buildIndex) + " \"" + raw._name + "\" loaded");
  if (_sceneLoadedHook) _sceneLoadedHook(raw);
  return raw;
}

void Engine::UnloadScene(Scene& scene) {
  if (&scene == _survivors) return;
  for (auto& operation : _sceneOperations)
    if (operation->scene == &scene) operation->scene = nullptr;  // an unload under way finds it gone
  // Copied as weak references, because destroying a root changes _roots and its handlers may
  // destroy other roots.
  std::vector<Ref<SceneObject>> roots(scene._roots.begin(), scene._roots.end());
  for (auto& r : roots)
    if (SceneObject* o = r.Get()) DestroyImmediate(*o);
  // The erase below destroys the scene, after which only its address is compared.
  Scene* gone = &scene;
  std::erase_if(_scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == gone; });
  if (_activeScene == gone) {
    _activeScene = nullptr;
    // There is no break, so the last scene in the list wins. With scenes 1, 2 and 3 loaded in that
    // order and 3 active, unloading 3 makes 2 active.
    for (auto& s : _scenes)
      if (s.get() != _survivors) _activeScene = s.get();
  }
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : _scenes)
    if (s.get() != _survivors) out.push_back(s.get());
  return out;
}

namespace {
// The failed operation never enters _sceneOperations, so no frame steps it. The caller learns of
// the failure from the handle instead of an exception.
streaming::SceneOperation FailedOperation(std::shared_ptr<streaming::SceneOperationState> operation,
                                          std::string message) {
  operation->Fail(std::move(message));
  return streaming::SceneOperation(std::move(operation));
}
}  // namespace

streaming::SceneOperation Engine::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  auto operation = std::make_shared<streaming::SceneOperationState>();
  operation->buildIndex = buildIndex;
  operation->mode = mode;
  try {
    ReadBuildSettings();
  } catch (const std::exception& error) {
    return FailedOperation(operation, std::string("Scene couldn't be loaded: ") + error.what());
  }
  if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings())
    return FailedOperation(operation, "Scene with build index " + std::to_string(buildIndex) +
                                          " couldn't be loaded: it is not in the build settings");
  operation->scenePath = _buildScenes[buildIndex];
  operation->sceneName = std::filesystem::path(operation->scenePath).stem().string();
  // The list and the handle share the state, so the caller can still query the operation after the
  // list has dropped it.
  _sceneOperations.push_back(operation);
  return streaming::SceneOperation(operation);
}

streaming::SceneOperation Engine::LoadSceneAsync(const std::string& sceneName, LoadSceneMode mode) {
  try {
    ReadBuildSettings();
  } catch (const std::exception& error) {
    auto operation = std::make_shared<streaming::SceneOperationState>();
    operation->sceneName = sceneName;
    return FailedOperation(operation, std::string("Scene couldn't be loaded: ") + error.what());
  }
  // Either the file stem or the full path matches, and the lowest index wins: "level" finds
  // "scenes/level.json". Where two scenes share a stem, the second is reached only by its path.
  for (std::size_t i = 0; i < _buildScenes.size(); ++i)
    if (std::filesystem::path(_buildScenes[i]).stem().string() == sceneName || _buildScenes[i] == sceneName)
      return LoadSceneAsync(static_cast<int>(i), mode);
  auto operation = std::make_shared<streaming::SceneOperationState>();
  operation->sceneName = sceneName;
  return FailedOperation(operation, "Scene \"" + sceneName + "\" couldn't be loaded: it is not in the build settings");
}

streaming::SceneOperation Engine::UnloadSceneAsync(Scene& scene) {
  // Asking twice for the same unload returns the operation already under way, so the scene is not
  // unloaded twice.
  for (auto& operation : _sceneOperations)
    if (operation->kind == streaming::SceneOperationState::Kind::Unload && operation->scene == &scene)
      return streaming::SceneOperation(operation);
  auto operation = std::make_shared<streaming::SceneOperationState>();
  operation->kind = streaming::SceneOperationState::Kind::Unload;
  operation->sceneName = scene.Name();
  operation->buildIndex = scene.BuildIndex();
  const bool loaded = std::any_of(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
  if (&scene == _survivors || !loaded)
    return FailedOperation(operation, "Scene \"" + scene.Name() + "\" couldn't be unloaded: it is not a loaded scene");
  operation->scene = &scene;
  _sceneOperations.push_back(operation);
  return streaming::SceneOperation(operation);
}

Scene* Engine::GetSceneAt(int index) const {
  std::vector<Scene*> scenes = LoadedScenes();
  return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[index] : nullptr;
}

Scene* Engine::GetSceneByName(std::string_view name) const {
  for (Scene* scene : LoadedScenes())
    if (scene->Name() == name) return scene;
  return nullptr;
}

void Engine::AdvanceSceneOperations() {
  // Only those asked for before: what a completed load wakes may ask for more, for the next frame.
  const std::size_t count = _sceneOperations.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Holds its own shared pointer, since a step that adds an operation may reallocate the list.
    std::shared_ptr<streaming::SceneOperationState> operation = _sceneOperations[i];
    streaming::StepSceneOperation(*this, *operation);
  }
  std::erase_if(_sceneOperations, [](const auto& operation) { return operation->done; });
}

// Logs the failure and passes it on, so it ends the frame and reaches Frame's caller. Requests
// queued behind the failed one are dropped with the local list.
void Engine::ApplySceneLoad(int buildIndex, LoadSceneMode mode) {
  try {
    LoadSceneNow(buildIndex, mode);
  } catch (const std::exception& error) {
    log::Error(std::string("Scene load failed: ") + error.what());
    throw;
  }
}

// --- frame

template <class F>
void Engine::ForEachRunning(F&& f) {
  // The count is fixed up front, so components woken during the pass wait for the next one. The
  // flags are read on each visit, so one disabled earlier in the pass is skipped.
  std::size_t count = _running.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = _running[i];
    if (c && c->_started && c->_enableCalled) f(*c);
  }
}

void Engine::RunStarts() {
  // The size is reread each time, so a component woken by another's Start gets its own Start in
  // this same pass, before the update that follows. One that is disabled now is picked up by a
  // later pass.
  for (std::size_t i = 0; i < _running.size(); ++i) {
    Component* c = _running[i];
    if (c && !c->_started && c->_enableCalled) {
      c->_started = true;
      c->Dispatch(&Component::Start, "Start");
    }
  }
}

void Engine::Invoke(Component& component, std::string method, float delay) {
  // The fire time is in scaled game time, so a time scale of 0 holds the call back. With no delay,
  // a call made in Update at time 5 fires at 5 and still runs in that frame.
  _invocations.push_back({Ref<Component>(&component), std::move(method), _time.time + delay, _invocationOrder++});
}

void Engine::CancelInvoke(const Component& component) {
  std::erase_if(_invocations, [&](const Invocation& i) { return i.target.Get() == &component; });
}

void Engine::Frame(float unscaledDeltaTime) {
  // The frame's saves go to the store in one transaction at its end, however the frame ends.
  _prefs->BeginFrame();
  struct CommitAtEnd {
    Engine& engine;
    ~CommitAtEnd() { engine._prefs->EndFrame(); }
  } commitAtEnd{*this};
  // Numbered before the loads: what a loaded scene starts in Awake (routines) belongs to this frame.
  ++_time.frameCount;
  // The queue is emptied first, so a LoadScene made by an Awake during these loads waits for the
  // next frame.
  std::vector<PendingLoad> loads = std::move(_pendingLoads);
  _pendingLoads.clear();
  for (const PendingLoad& load : loads) ApplySceneLoad(load.buildIndex, load.mode);
  if (_quitRequested) return;
  AdvanceSceneOperations();

  // Negative input counts as 0 and a long stall is cut short: with a maximum of 0.1, a 2 second
  // hitch advances both clocks by at most 0.1 before scaling.
  float dt = std::min(std::max(unscaledDeltaTime, 0.f), _time.maximumDeltaTime);
  _time.unscaledDeltaTime = dt;
  _time.unscaledTime += dt;
  _time.deltaTime = dt * _time.timeScale;
  _time.time += _time.deltaTime;
  for (std::size_t i = 0; i < _frameHooks.size(); ++i) {
    std::function<void()> hook = _frameHooks[i];  // a copy: a hook may add another
    hook();
  }

  _fixedAccumulator += _time.deltaTime;
  const double step = _time.fixedDeltaTime;
  // With a step of 0.02, an empty accumulator and a delta of 0.05, two steps run and 0.01 is
  // carried over. The small tolerance keeps rounding from putting off a step that is due, and the
  // test for a positive step prevents an endless loop.
  while (step > 0 && _fixedAccumulator + 1e-9 >= step) {
    _fixedAccumulator -= step;
    _time.fixedTime += step;
    // Repeated for each step, so a component woken in one step gets Start before its FixedUpdate
    // in the next.
    RunStarts();
    ForEachRunning([](Component& c) { c.Dispatch(&Component::FixedUpdate, "FixedUpdate"); });
    for (auto& hook : _fixedStepHooks) hook();
  }

  // Needed again because a short frame may run no fixed step, and a fixed step may have woken more
  // components.
  RunStarts();
  ForEachRunning([](Component& c) { c.Dispatch(&Component::Update, "Update"); });

  // Due calls are taken out before any runs. A method that invokes itself again with no delay
  // therefore waits for the next frame instead of looping here.
  std::vector<Invocation> due;
  std::vector<Invocation> later;
  for (auto& i : _invocations) (i.fireTime <= _time.time ? due : later).push_back(std::move(i));
  _invocations = std::move(later);
  // Calls with the same fire time run in the order they were requested.
  std::sort(due.begin(), due.end(), [](const Invocation& a, const Invocation& b) {
    return a.fireTime != b.fireTime ? a.fireTime < b.fireTime : a.order < b.order;
  });
  for (auto& i : due)
    if (Component* c = i.target.Get(); c && !c->_destroyRequested) {
      try {
        c->CallMethod(i.method);
      } catch (const std::exception& error) {
        log::Error("Error in " + c->DebugName() + "." + i.method + ": " + error.what());
      }
    }

  _routines.Resume(_time.time, _time.frameCount);
  ForEachRunning([](Component& c) { c.Dispatch(&Component::LateUpdate, "LateUpdate"); });
  // Runs last, so objects passed to Destroy during the updates remain valid until every handler of
  // the frame is done.
  FlushDestroyed();
}

void Engine::FlushDestroyed() {
  // Handlers may queue further destruction, so this repeats until both queues are empty.
  while (!_componentDestroyQueue.empty() || !_destroyQueue.empty()) {
    // Weakly held: an OnDestroy may destroy another queued component at once.
    std::vector<Ref<Component>> components(_componentDestroyQueue.begin(), _componentDestroyQueue.end());
    _componentDestroyQueue.clear();
    for (auto& r : components)
      if (Component* c = r.Get()) DestroyImmediate(*c);
    // Read after the component handlers have run, so objects they destroy go in this same round.
    std::vector<Ref<SceneObject>> objects(_destroyQueue.begin(), _destroyQueue.end());
    _destroyQueue.clear();
    std::vector<SceneObject*> freed;
    for (auto& r : objects)
      if (SceneObject* o = r.Get()) TearDown(*o, freed);
    Free(freed);
  }
  // Closes the gaps left by Forget while keeping the order: A, null, B becomes A, B, and B's slot
  // changes from 2 to 1. The stored slot must follow the move, or a later Forget would miss the
  // entry and leave a dangling pointer.
  std::size_t kept = 0;
  for (Component* c : _running)
    if (c) {
      c->_runningSlot = kept;
      _running[kept++] = c;
    }
  _running.resize(kept);
}

}  // namespace engine
