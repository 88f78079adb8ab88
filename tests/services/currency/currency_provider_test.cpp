// Where the wallets come from: the installer puts a facade into the application container, and
// the currency provider hands that one (given the new world) or a scene-local one to every system.
#include "services/currency/currency_provider.h"

#include <gtest/gtest.h>

#include "frame/containers/mono_container.h"
#include "composition/game_content.h"
#include "platform/content/asset_database.h"
#include "platform/ecs/collection.h"
#include "platform/host/engine_content.h"
#include "platform/prefs/memory_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "services/currency/currency_content.h"
#include "services/currency/wallet.h"
#include "support/temp_assets.h"

namespace mh {
namespace {

// The fixture puts 40 in the store, then each test obtains wallets by one of two routes. Either a
// temporary scene loads an AppContainer whose installer binds a WalletsFacade, or no container
// exists and the provider makes a facade itself. GetSystems is then handed the world and both
// collections, and the tests check what it injected, what it queued for the end of the frame and
// which world the wallets signal into. Two tests end the collection and the facade in opposite
// orders, because neither may rely on outliving the other.
class CurrencyProviderTest : public ::testing::Test {
 protected:
  CurrencyProviderTest() {
    engine::RegisterEngineContent(engine.Registry());
    RegisterGameContent(engine.Registry());
    // Registers the currency types only when the game content has not already done so, so that
    // WalletUI is not registered twice.
    if (!engine.Registry().HasComponent("WalletUI")) RegisterCurrencyContent(engine.Registry());
    // Has to be stored before a facade is made, since the player's wallet reads its key at that
    // moment. A nonzero amount tells a loaded wallet from a fresh one at 0.
    engine.Prefs().SetInt("c_wallet_0", 40);
  }
  // The returned container belongs to the scene's "app" object, so the reference is good only
  // until that object is destroyed.
  AppContainer& LoadAppContainer(const std::string& installer) {
    assets.Write("config/currency_installer.json", installer);
    assets.Write("scenes/s0.json", R"({"objects": [
      {"id": "app", "components": [
        {"type": "AppContainer", "_soInstallers": [{"asset": "config/currency_installer.json"}]}]}]})");
    assets.WriteScenes(1);
    engine.LoadSceneNow(0);
    auto* app = engine.ActiveScene()->RootObjects().at(0)->GetComponent<AppContainer>();
    app->Init();
    return *app;
  }

  // Members are destroyed in reverse order: the provider and both collections go before the world
  // they refer to, then the engine, and the asset folder last.
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
  engine::ecs::World world;
  engine::ecs::SystemCollection main{world, "UpdateSystems"};
  engine::ecs::SystemCollection endFrame{world, "UpdateSystemsEndFrame"};
  CurrencyProvider provider;
};

TEST_F(CurrencyProviderTest, TheInstallerBindsAFacadeOfTheAuthoredSizeThatLoadsTheStore) {
  AppContainer& app = LoadAppContainer(R"({"type": "CurrencyInstaller", "_totalWallets": 4})");
  WalletsFacade& facade = app.Component<WalletsFacade>();
  EXPECT_EQ(facade.Wallets().size(), 4u);
  EXPECT_EQ(facade.Player().Amount(), 40);
  // The installer runs before there is a game world, so its wallets start unbound; GetSystems
  // binds them later.
  EXPECT_EQ(facade.Player().GetWorld(), nullptr);
}

TEST_F(CurrencyProviderTest, TheInstallerMakesThreeWalletsUnlessAuthored) {
  AppContainer& app = LoadAppContainer(R"({"type": "CurrencyInstaller"})");
  EXPECT_EQ(app.Component<WalletsFacade>().Wallets().size(), 3u);
}

TEST_F(CurrencyProviderTest, TooFewWalletsFailAtLoadNamingTheField) {
  // Two is one short: the facade needs a wallet each for the player, the round reward and the
  // offline earnings.
  assets.Write("config/currency_installer.json", R"({"type": "CurrencyInstaller", "_totalWallets": 2})");
  // Caught by hand because the message itself is checked: it must name both the field and the
  // file.
  try {
    (void)engine.Assets().Load("config/currency_installer.json");
    FAIL() << "loaded";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("_totalWallets"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("currency_installer.json"), std::string::npos) << error.what();
  }
}

TEST_F(CurrencyProviderTest, TheApplicationsFacadeIsGivenTheWorldAndInjected) {
  AppContainer& app = LoadAppContainer(R"({"type": "CurrencyInstaller"})");
  WalletsFacade& facade = app.Component<WalletsFacade>();
  main.Add(provider.GetSystems(world, endFrame, main));
  // Compares addresses: systems must share the container's own facade, not an equal copy of it.
  EXPECT_EQ(main.Injections().Find<WalletsFacade>(), &facade);
  for (const Wallet& wallet : facade.Wallets()) EXPECT_EQ(wallet.GetWorld(), &world);
}

TEST_F(CurrencyProviderTest, WhenTheCollectionGoesTheApplicationsWalletsLoseItsWorld) {
  AppContainer& app = LoadAppContainer(R"({"type": "CurrencyInstaller"})");
  WalletsFacade& facade = app.Component<WalletsFacade>();
  // Held locally instead of being added to main, so that the test decides when the collection
  // ends.
  auto systems = provider.GetSystems(world, endFrame, main);
  engine::ecs::World other;
  // Moves one of the three wallets to another world, so the release has to check each wallet's
  // binding and not clear them all.
  facade.OfflineEarnings().SetWorld(&other);
  systems.reset();  // as when the runner is cleaned up, or its build fails half-way
  EXPECT_EQ(facade.Player().GetWorld(), nullptr);
  EXPECT_EQ(facade.RoundReward().GetWorld(), nullptr);
  EXPECT_EQ(facade.OfflineEarnings().GetWorld(), &other) << "another world's binding is left alone";
  facade.Player().SetAmount(5);  // between scenes a change goes to the store only
  EXPECT_EQ(engine.Prefs().GetInt("c_wallet_0"), 5);
}

TEST_F(CurrencyProviderTest, AFacadeGoneBeforeTheCollectionIsNotTouched) {
  AppContainer& app = LoadAppContainer(R"({"type": "CurrencyInstaller"})");
  const Binding* binding = app.Find(engine::TypeIdOf<WalletsFacade>());
  ASSERT_NE(binding, nullptr);
  // A weak pointer observes the facade without keeping it alive; a shared one would stop the
  // destruction this test depends on.
  const std::weak_ptr<void> facade = binding->owner;
  auto systems = provider.GetSystems(world, endFrame, main);
  // From here on app and binding dangle, so only the weak pointer and the static Instance() are
  // used.
  engine.DestroyImmediate(app.Owner());  // the container, and with it the facade it owned
  ASSERT_TRUE(facade.expired());
  systems.reset();  // must not reach the freed wallets (a crash here; the sanitizer build sees more)
  EXPECT_EQ(AppContainer::Instance(), nullptr);
}

TEST_F(CurrencyProviderTest, WithoutApplicationContainerAFacadeOfThisWorldIsMade) {
  // A container left over from elsewhere would send the provider down the other route, so its
  // absence is checked first.
  ASSERT_EQ(AppContainer::Instance(), nullptr);
  auto systems = provider.GetSystems(world, endFrame, main);
  EXPECT_EQ(systems->Name(), "currency");
  ASSERT_EQ(systems->Systems().size(), 1u);
  EXPECT_EQ(systems->Systems()[0]->Name(), "WalletUISystem");
  // The returned collection was not added to main, so this injection was made by GetSystems
  // itself.
  WalletsFacade* facade = main.Injections().Find<WalletsFacade>();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->Wallets().size(), 3u);
  EXPECT_EQ(facade->Player().Amount(), 40);
  EXPECT_EQ(facade->Player().GetWorld(), &world);
}

TEST_F(CurrencyProviderTest, CurrencyChangedSignalIsRemovedAtTheEndOfTheFrame) {
  main.Add(provider.GetSystems(world, endFrame, main));
  // The remover goes into the collection passed as endFrame, not the returned one, so the systems
  // in main can still see the signal during the frame.
  ASSERT_EQ(endFrame.Systems().size(), 1u);
  EXPECT_EQ(endFrame.Systems()[0]->Name(), "remove:CurrencyChangedSignal");
  WalletsFacade* facade = main.Injections().Find<WalletsFacade>();
  facade->Player().SetAmount(1);
  EXPECT_EQ(world.Filter<CurrencyChangedSignal>().End().Count(), 1u);
  endFrame.Init();
  endFrame.Run();
  EXPECT_EQ(world.Filter<CurrencyChangedSignal>().End().Count(), 0u);
  EXPECT_EQ(world.EntityCount(), 0u) << "the signal's entity goes with it";
}

}  // namespace
}  // namespace mh
