#include "app/snapshot.h"

#include <nlohmann/json.hpp>

#include "frame/runner/ecs_startup.h"
#include "platform/scene/engine.h"

namespace mh::app {
namespace {

EcsStartup* FindRunner(engine::Engine& engine) {
  for (engine::SceneObject* object : engine.AllObjects())
    if (auto* runner = object->GetComponent<EcsStartup>(); runner && runner->World()) return runner;
  return nullptr;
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
  EcsStartup* runner = FindRunner(engine);
  // Game states come with the round's state machine; until then the game scene has none.
  out["state"] = runner ? "None" : "Boot";
  out["entities"] = runner ? runner->World()->EntityCount() : 0;
  return out.dump(2) + "\n";
}

}  // namespace mh::app
