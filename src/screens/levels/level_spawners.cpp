/*
 * Turns SpawnLevelSignal requests into levels, in two ways, and clears away the replaced one. Both
 * spawners keep a load as a component on its own entity and poll it on each Run:
 * StreamedLevelAsset for templates, AdditiveSceneLoadOperation for scenes. Entities made for a
 * level carry LevelEntityTag, by which a later request finds them. The streamed path marks the old
 * level with CleanEntityTag, and SpawnedLevelCleanupSystem deletes it once it sees a
 * LevelSpawnedSignal, so it has to run while that signal exists. The scene path deletes the old
 * entities itself before it loads.
 */
#include "screens/levels/level_spawners.h"

#include <algorithm>
#include <cstdio>

#include "frame/views/scene_view.h"
#include "frame/views/view_element.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/streaming/asset_streaming.h"
#include "screens/levels/additive_scene_mode_spawn_config.h"
#include "frame/states/level_components.h"
#include "screens/levels/level_list_rules.h"
#include "screens/levels/level_loading_view.h"
#include "screens/levels/level_spawner_control.h"
#include "screens/levels/levels_collection.h"

namespace mh {
namespace {

// An inactive object ends the descent, so nothing below it is collected; a disabled element is
// left out, but its object's children are still searched.
void CollectViewElements(engine::SceneObject& object, std::vector<ViewElement*>& out) {
  if (!object.ActiveInHierarchy()) return;
  for (ViewElement* element : object.GetComponents<ViewElement>())
    if (element->Enabled()) out.push_back(element);
  for (engine::Transform* child : object.GetTransform().Children()) CollectViewElements(child->Object(), out);
}

}  // namespace

std::vector<ViewElement*> FindActiveViewElements(engine::SceneObject& root) {
  std::vector<ViewElement*> out;
  CollectViewElements(root, out);
  return out;
}

// --- streamed levels

StreamedLevelSpawner::StreamedLevelSpawner(engine::Engine& engine, LevelsCollection& levels, LevelLoadingView* loadingView)
    : _engine(engine),
      _streaming(engine.Extension<engine::streaming::AssetStreaming>()),
      _levels(levels),
      _loadingView(loadingView) {}

void StreamedLevelSpawner::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_time);
  _requests = &in.Filter<SpawnLevelSignal>().End();
  // A load replaced before it spawned is marked for cleaning: it never spawns.
  _pending = &in.Filter<StreamedLevelAsset>().Exc<AssetSpawnedTag, CleanEntityTag>().End();
  _spawned = &in.Filter<StreamedLevelAsset, AssetSpawnedTag>().End();
  _levelEntities = &in.Filter<LevelEntityTag>().End();
}

// Pending loads are advanced before requests are read, so a load started here is first polled on
// the next Run.
void StreamedLevelSpawner::Run() {
  const float now = _time->Time;
  for (engine::ecs::Entity entity : *_pending) {
    // Spawn runs the view elements' own code inside this loop, so the entity is checked again
    // before its asset is read.
    if (!_world->Has<StreamedLevelAsset>(entity) || _world->Has<CleanEntityTag>(entity)) continue;
    StreamedLevelAsset& asset = _world->Get<StreamedLevelAsset>(entity);
    // Share of the minimum time that has passed. The bar shows the smaller of this and the real
    // progress: 0.15 s after the request with 90 % loaded, it shows 0.5.
    float waited = (now - asset.StartTime) / kMinimumLoadTime;
    if (asset.Handle.Failed()) {
      engine::log::Error(std::string(kLevelSpawnerLogPrefix) + "the streaming load operation failed <color=red>FailedAdress: " +
                         asset.TargetAddres + "</color>\nLOOK AT: README.md#levels");
      // Reported once: the failed load is dropped, the level it would have replaced stays, and
      // the bar goes, since nothing is loading any more.
      _streaming.Release(asset.Handle);
      _world->DelEntity(entity);
      if (LevelLoadingView* view = _loadingView.Get()) view->Hide();
    } else if (asset.Handle.IsDone() && now - asset.StartTime > kMinimumLoadTime && !LevelSpawnerControl::IsLoadLocked()) {
      Spawn(entity, asset);
    } else if (LevelLoadingView* view = _loadingView.Get()) {
      // Held full while a finished load waits for a lock.
      view->RecordProgress(std::min(1.f, asset.Handle.IsDone() ? waited : std::min(asset.Handle.Progress(), waited)));
    }
  }

  if (_requests->Empty()) return;
  // The handle of the spawned level is marked here, not released, because that level stays until
  // the clean-up after the next spawn.
  for (engine::ecs::Entity entity : *_spawned) _world->GetOrAdd<CleanEntityTag>(entity);
  // A load still under way is dropped with the level it would have replaced.
  for (engine::ecs::Entity entity : *_pending) {
    _streaming.Release(_world->Get<StreamedLevelAsset>(entity).Handle);
    _world->GetOrAdd<CleanEntityTag>(entity);
  }
  // With several requests in one frame, just the last one counts.
  int levelId = _world->Get<SpawnLevelSignal>(_requests->Last()).LevelID;
  std::string address = _levels.Get(levelId);
  for (engine::ecs::Entity entity : *_levelEntities) _world->GetOrAdd<CleanEntityTag>(entity);
  if (address.empty()) return;  // an empty list: reported by the list, nothing to spawn
  engine::ecs::Entity entity = _world->NewEntity();
  StreamedLevelAsset& asset = _world->Add<StreamedLevelAsset>(entity);
  asset.TargetAddres = address;
  asset.Handle = _streaming.LoadTemplateAsync(address);
  asset.StartTime = now;
  if (LevelLoadingView* view = _loadingView.Get()) view->Show();
}

// Builds the loaded template and registers it with the world. A template may give several roots:
// each gets an entity with a SceneView, and each active view element below it an entity of its
// own. The handle must be done and not failed, since its result is dereferenced at once.
void StreamedLevelSpawner::Spawn(engine::ecs::Entity assetEntity, StreamedLevelAsset& asset) {
  std::vector<engine::SceneObject*> roots;
  try {
    roots = _engine.Instantiate(*asset.Handle.Result());
  } catch (const std::exception& error) {
    // No LevelSpawnedSignal is added on this path, so it does not set off the clean-up of the
    // previous level.
    engine::log::Error(std::string(kLevelSpawnerLogPrefix) + "the level " + asset.TargetAddres + " could not be built: " + error.what());
    _streaming.Release(asset.Handle);
    _world->DelEntity(assetEntity);
    if (LevelLoadingView* view = _loadingView.Get()) view->Hide();
    return;
  }
  for (engine::SceneObject* root : roots) {
    std::vector<ViewElement*> elements = FindActiveViewElements(*root);
    engine::ecs::Entity levelEntity = _world->NewEntity();
    SceneView& view = _world->Add<SceneView>(levelEntity);
    view.SceneObject = root;
    view.SceneTransform = &root->GetTransform();
    _world->Add<LevelEntityTag>(levelEntity);
    for (ViewElement* element : elements) {
      engine::ecs::Entity entity = _world->NewEntity();
      _world->Add<LevelEntityTag>(entity);
      element->Spawn(entity, *_world);
    }
  }
  // Moves the entity from _pending to _spawned, so the level is not built again on the next Run.
  // The entity keeps the handle until the level is replaced.
  _world->Add<AssetSpawnedTag>(assetEntity);
  _world->Add<LevelSpawnedSignal>(assetEntity);
  char waited[32];
  std::snprintf(waited, sizeof waited, "%.2f", _time->Time - asset.StartTime);
  engine::log::Info(std::string(kLevelSpawnerLogPrefix) + "spawned " + asset.TargetAddres + ", " + waited + " s after its request");
  if (LevelLoadingView* view = _loadingView.Get()) {
    view->RecordProgress(1);  // the last report came a frame before: the bar leaves full
    view->Hide();
  }
}

// --- level scenes

AdditiveSceneLoadSpawner::AdditiveSceneLoadSpawner(engine::Engine& engine, AdditiveSceneModeSpawnConfig& config,
                                                   LevelLoadingView* loadingView)
    : _engine(engine), _config(config), _loadingView(loadingView), _initialScene(engine.ActiveScene()) {}

void AdditiveSceneLoadSpawner::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  in.Required(_time);
  _requests = &in.Filter<SpawnLevelSignal>().End();
  _operations = &in.Filter<AdditiveSceneLoadOperation>().End();
  _levelEntities = &in.Filter<LevelEntityTag>().End();
}

// Operations advance before requests are read, so a new one gets its first step on the next Run.
void AdditiveSceneLoadSpawner::Run() {
  for (engine::ecs::Entity entity : *_operations)
    if (_world->Has<AdditiveSceneLoadOperation>(entity)) Advance(entity);

  for (engine::ecs::Entity request : *_requests) {
    std::string scene = _config.GetCurrentSceneIndex(_world->Get<SpawnLevelSignal>(request).LevelID);
    if (scene.empty()) continue;  // an empty list: reported by the list
    engine::ecs::Entity entity = _world->NewEntity();
    AdditiveSceneLoadOperation& operation = _world->Add<AdditiveSceneLoadOperation>(entity);
    operation.TargetSceneName = scene;
    operation.StartTime = _time->Time;
    if (LevelLoadingView* view = _loadingView.Get()) view->Show();
  }
}

// Moves one load a step further: wait, clear the entities, unload the previous scene, load the new
// one. CurrentOp holds first the unload, then the load, and the two flags tell which. The bar
// gives 0.2 to 0.5 to the unload and the rest to the load, so a half-done unload shows 0.35 and a
// half-done load 0.75.
void AdditiveSceneLoadSpawner::Advance(engine::ecs::Entity entity) {
  AdditiveSceneLoadOperation& op = _world->Get<AdditiveSceneLoadOperation>(entity);
  const float since = _time->Time - op.StartTime;
  LevelLoadingView* view = _loadingView.Get();
  const bool keepMain = _config.SwitchMode == SceneSwitchMode::KeepMainSceneAsActive;

  if (!op.EntitiesCleared) {
    // Seconds serve directly as the bar's value; this meets the 0.2 where the next stage begins
    // only because kClearDelay is 0.2.
    if (view) view->RecordProgress(std::min(since, kClearDelay));
    if (since <= kClearDelay) return;
    for (engine::ecs::Entity level : *_levelEntities)
      if (_world->IsAlive(level)) _world->DelEntity(level);
    op.EntitiesCleared = true;
    // The name is empty before the first level: with nothing to unload, the load starts at once
    // and the bar goes straight to the last stage.
    engine::Scene* previous = _lastLoadedScene.empty() ? nullptr : _engine.GetSceneByName(_lastLoadedScene);
    if (!previous) {
      op.IsPrevSceneUnloaded = true;
      op.CurrentOp = _engine.LoadSceneAsync(op.TargetSceneName, engine::LoadSceneMode::Additive);
    } else {
      op.CurrentOp = _engine.UnloadSceneAsync(*previous);
    }
    // The replaced level's scene was made active after it had loaded, so the scene that was active
    // at construction takes over again.
    if (!keepMain && _initialScene) _engine.SetActiveScene(*_initialScene);
    return;
  }
  if (!op.IsPrevSceneUnloaded) {
    if (view) view->RecordProgress(0.2f + 0.3f * op.CurrentOp.Progress());
    if (!op.CurrentOp.IsDone()) return;
    op.IsPrevSceneUnloaded = true;
    op.CurrentOp = _engine.LoadSceneAsync(op.TargetSceneName, engine::LoadSceneMode::Additive);
    return;
  }
  if (view) view->RecordProgress(0.5f + 0.5f * op.CurrentOp.Progress());
  if (op.CurrentOp.Failed()) {
    engine::log::Error(std::string(kLevelSpawnerLogPrefix) + "the level scene " + op.TargetSceneName +
                       " could not be loaded: " + op.CurrentOp.Error());
    _world->DelEntity(entity);
    if (view) view->Hide();
    return;
  }
  if (!op.CurrentOp.IsDone() || LevelSpawnerControl::IsLoadLocked()) return;
  // Copied before the entity is deleted, because op refers to that entity's component. The next
  // operation unloads the scene of this name.
  _lastLoadedScene = op.TargetSceneName;
  _world->Add<LevelSpawnedSignal>(_world->NewEntity());
  _world->DelEntity(entity);
  InitNewestSceneObjects();
  if (view) view->Hide();
  if (!keepMain) {
    std::vector<engine::Scene*> scenes = _engine.LoadedScenes();
    if (!scenes.empty()) _engine.SetActiveScene(*scenes.back());
  }
}

// Takes the last scene in the engine's list as the one just loaded. The tag on each entity lets
// the next operation's clearing step find it.
void AdditiveSceneLoadSpawner::InitNewestSceneObjects() {
  std::vector<engine::Scene*> scenes = _engine.LoadedScenes();
  if (scenes.empty()) return;
  std::vector<engine::SceneObject*> roots = scenes.back()->RootObjects();
  for (engine::SceneObject* root : roots)
    for (ViewElement* element : FindActiveViewElements(*root)) {
      engine::ecs::Entity entity = _world->NewEntity();
      element->Spawn(entity, *_world);
      _world->Add<LevelEntityTag>(entity);
    }
}

// --- clean-up

SpawnedLevelCleanupSystem::SpawnedLevelCleanupSystem(engine::Engine& engine)
    : _streaming(engine.Extension<engine::streaming::AssetStreaming>()) {}

void SpawnedLevelCleanupSystem::Inject(engine::ecs::Injector& in) {
  _world = &in.World();
  _spawned = &in.Filter<LevelSpawnedSignal>().End();
  _oldLevel = &in.Filter<LevelEntityTag, CleanEntityTag>().End();
  _oldAssets = &in.Filter<StreamedLevelAsset, CleanEntityTag>().End();
}

// The new level's entities lack CleanEntityTag, so they survive the pass that their own spawn
// signal sets off.
void SpawnedLevelCleanupSystem::Run() {
  if (_spawned->Empty()) return;
  for (engine::ecs::Entity entity : *_oldLevel)
    if (_world->IsAlive(entity)) _world->DelEntity(entity);
  for (engine::ecs::Entity entity : *_oldAssets) {
    if (!_world->Has<StreamedLevelAsset>(entity)) continue;
    // The handle lives in the component, so it is released before the entity goes.
    _streaming.Release(_world->Get<StreamedLevelAsset>(entity).Handle);
    _world->DelEntity(entity);
  }
}

}  // namespace mh
