#pragma once
// An engine on a throw-away assets folder, with the level lists registered and a chosen seed, for
// the level list tests. The preferences store is the engine's memory store, so a test can "restart"
// with only what was committed. One world at a time: Engine::Instance() is the last engine made.
#include <memory>
#include <string>

#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"
#include "screens/levels/level_list_content.h"
#include "support/temp_assets.h"

namespace mh::leveltest {

class LevelListWorld {
 public:
  explicit LevelListWorld(unsigned long long seed = 1) : _engine(std::make_unique<engine::Engine>(Config(seed))) {
    RegisterLevelListContent(_engine->Registry());
  }

  engine::Engine& Engine() { return *_engine; }

  template <class T>
  T& Load(const std::string& path, const std::string& text) {
    _assets.Write(path, text);
    return _engine->Assets().Load<T>(path);
  }
  template <class T>
  T& Load(const std::string& path) {
    return _engine->Assets().Load<T>(path);
  }

  // A new launch: the assets are read anew, the store holds only what was committed, and the
  // generator continues from another seed.
  void Restart(unsigned long long seed) {
    auto saved = dynamic_cast<engine::prefs::MemoryStore&>(_engine->Prefs()).Reopen();
    _engine->Assets().Clear();
    _engine->SetPrefs(std::move(saved));
    _engine->GetRandom().Seed(seed);
  }

 private:
  engine::EngineConfig Config(unsigned long long seed) const { return {_assets.Root(), seed}; }

  testsupport::TempAssets _assets;
  std::unique_ptr<engine::Engine> _engine;
};

}  // namespace mh::leveltest
