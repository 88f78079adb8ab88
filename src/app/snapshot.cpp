#include "app/snapshot.h"

#include <nlohmann/json.hpp>

#include "frame/runner/ecs_startup.h"
#include "frame/states/game_states.h"
#include "platform/scene/engine.h"
#include "screens/levels/level_components.h"
#include "screens/levels/progression_info.h"
#include "screens/ui_core/screen_components.h"

namespace mh::app {
namespace {

// The newest state entity's state ("None" without one).
const char* StateName(engine::ecs::World& world) {
  auto& states = world.Filter<GameState>().End();
  if (states.Empty()) return "None";
  engine::ecs::Entity state = states.Last();
  if (world.Has<NextLevelState>(state)) return "NextLevel";
  if (world.Has<GamePlayState>(state)) return "GamePlay";
  if (world.Has<RoundCompletedState>(state)) return "RoundCompleted";
  if (world.Has<RoundFailedState>(state)) return "RoundFailed";
  if (world.Has<RestartRoundState>(state)) return "RestartRound";
  return "None";
}

}  // namespace

std::string BuildSnapshot(engine::Engine& engine) {
  nlohmann::ordered_json out;
  const engine::Time& time = engine.GetTime();
  out["frame"] = time.frameCount;
  // Rounded to the microsecond so the same run always prints the same text.
  out["time"] = std::round(time.unscaledTime * 1e6) / 1e6;
  out["gameTime"] = std::round(time.time * 1e6) / 1e6;
  engine::Scene* active = engine.ActiveScene();
  out["scene"] = active ? active->BuildIndex() : -1;
  EcsStartup* runner = FindBuiltRunner(engine);
  out["state"] = runner ? StateName(*runner->World()) : "Boot";
  out["entities"] = runner ? runner->World()->EntityCount() : 0;
  if (runner) {
    engine::ecs::World& world = *runner->World();
    out["level"] = ProgressionInfo::CurrentLevel;
    for (engine::ecs::Entity e : world.Filter<StreamedLevelAsset, AssetSpawnedTag>().Exc<CleanEntityTag>().End())
      out["levelAddress"] = world.Get<StreamedLevelAsset>(e).TargetAddres;
    nlohmann::ordered_json screens = nlohmann::ordered_json::object();
    for (engine::ecs::Entity e : world.Filter<UIScreen>().End()) {
      const UIScreen& screen = world.Get<UIScreen>(e);
      if (screen.Active) screens[std::to_string(screen.Layer)] = screen.ID;
    }
    out["screens"] = screens;
  }
  return out.dump(2) + "\n";
}

}  // namespace mh::app
