// Money survives a restart: the real init and game scenes over a SQLite save folder, run by one
// engine, then by a fresh engine on the same folder (what a relaunch of the program does).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defence/health/health_content.h"
#include "frame/containers/mono_container.h"
#include "composition/game_content.h"
#include "frame/runner/ecs_startup.h"
#include "frame/states/game_states.h"
#include "platform/host/engine_content.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"
#include "services/currency/currency_content.h"
#include "services/currency/wallet.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// One launch of the game on the repository's content with its progress in `saveDir`.
class Launch {
 public:
  explicit Launch(const std::filesystem::path& saveDir) : engine({MURKHOLD_ASSETS_DIR, 1}) {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    if (!engine.Registry().HasComponent("WalletUI")) RegisterCurrencyContent(engine.Registry());
    if (!engine.Registry().HasComponent("HealthComponent")) RegisterHealthContent(engine.Registry());
    engine.SetPrefs(engine::prefs::SqliteStore::Open(saveDir));
  }

  // Runs from the init scene until the game scene's collections are built.
  bool Start() {
    engine.LoadSceneNow(0);
    for (int i = 0; i < 180 && !FindBuiltRunner(engine); ++i) engine.Frame(1.f / 60.f);
    EcsStartup* runner = FindBuiltRunner(engine);
    return runner != nullptr && runner->UpdateSystems() != nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.f / 60.f);
  }
  WalletsFacade& Wallets() { return AppContainer::Instance()->Component<WalletsFacade>(); }
  engine::ecs::World& World() { return *FindBuiltRunner(engine)->World(); }

  // The text of the first active object of that name, or "(none)".
  std::string ShownText(const std::string& name) {
    for (engine::Scene* scene : engine.LoadedScenes())
      for (engine::SceneObject* root : scene->RootObjects())
        if (const engine::SceneObject* found = Find(*root, name))
          if (const auto* text = found->GetComponent<engine::ui::Text>()) return text->text;
    return "(none)";
  }

  engine::Engine engine;

 private:
  static const engine::SceneObject* Find(const engine::SceneObject& object, const std::string& name) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (const engine::Transform* child : object.GetTransform().Children())
      if (const engine::SceneObject* found = Find(child->Object(), name)) return found;
    return nullptr;
  }
};

TEST(WalletPersistence, ThePlayersMoneySurvivesARestartAndTheRoundRewardDoesNot) {
  testsupport::TempAssets save;
  int saved = 0;
  {
    Launch first(save.Root());
    ASSERT_TRUE(first.Start());
    first.Frames(5);  // whatever a first launch hands out is handed out by now
    WalletsFacade& wallets = first.Wallets();
    // The application's facade is the one every system gets, and signals into the game's world.
    EXPECT_EQ(FindBuiltRunner(first.engine)->UpdateSystems()->Injections().Find<WalletsFacade>(), &wallets);
    EXPECT_EQ(wallets.Player().GetWorld(), &first.World());
    saved = wallets.Player().Amount() + 321;
    wallets.Player().SetAmount(saved);
    wallets.AddRoundReward(50);
    first.Frames(2);
  }
  Launch second(save.Root());
  ASSERT_TRUE(second.Start());
  EXPECT_EQ(second.Wallets().Player().Amount(), saved);
  EXPECT_EQ(second.Wallets().RoundReward().Amount(), 0);

  // The game-play screen's counter shows the restored amount as soon as the screen is shown.
  for (int i = 0; i < 120 && second.World().Filter<GamePlayState>().End().Empty(); ++i) {
    if (second.ShownText("TapToStartLabel") != "(none)") StateFactory::CreateState<GamePlayState>(second.World());
    second.Frames(1);
  }
  second.Frames(2);
  EXPECT_EQ(second.ShownText("MoneyCounter"), std::to_string(saved));
  second.Wallets().Player().SetAmount(400);
  second.Frames(1);
  EXPECT_EQ(second.ShownText("MoneyCounter"), "400");
}

}  // namespace
}  // namespace mh
