/*
 * Checks how dependencies are bound, found and injected, first on plain containers and then on
 * those that live on scene objects. A lookup goes by the exact bound type and climbs from a
 * container to its parents until it finds a binding or runs out of them. Init installs, injects
 * the bound objects and then runs the initialisers, a single time however often it is called.
 * Scene containers add the order rule that nothing may be bound before Init, and take the
 * application container as their parent if there is one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "frame/containers/container.h"
#include "frame/containers/installers.h"
#include "frame/containers/mono_container.h"
#include "composition/game_content.h"
#include "platform/scene/engine.h"
#include "support/temp_assets.h"

namespace mh::containers_test {

struct Service {
  int id = 0;
};
struct IGreeter {
  virtual ~IGreeter() = default;
  virtual int Greet() = 0;
};
struct Greeter : IGreeter {
  int Greet() override { return 7; }
};

// Binding again replaces without an error, so the order of the installers decides which object
// wins.
TEST(Container, BindingTheSameTypeTwiceKeepsTheSecond) {
  Container container;
  auto first = std::make_shared<Service>(Service{1});
  auto second = std::make_shared<Service>(Service{2});
  container.Bind<Service>(first);
  container.Bind<Service>(second);
  EXPECT_EQ(container.Component<Service>().id, 2);
}

TEST(Container, LookupWalksTheChainToTheGrandparent) {
  Container grandparent;
  Container parent(&grandparent);
  Container child(&parent);
  Greeter greeter;
  // Bound by plain pointer to a local object, so the container refers to it without owning it; the
  // shared pointers in the test above are the owning way.
  grandparent.Bind<IGreeter>(&greeter);

  IGreeter* found = nullptr;
  EXPECT_TRUE(child.SafeGetComponent(found));
  EXPECT_EQ(found, &greeter);
  EXPECT_EQ(child.Component<IGreeter>().Greet(), 7);

  // Starts out as a non-null value, so the check below proves that a miss writes null and does not
  // just leave the variable alone.
  Service* missing = reinterpret_cast<Service*>(0x1);
  EXPECT_FALSE(child.SafeGetComponent(missing));
  EXPECT_EQ(missing, nullptr);
}

TEST(Container, MissingComponentRaisesWithTheTypesFullName) {
  Container container;
  try {
    (void)container.Component<Service>();
    FAIL() << "expected InjectorException";
  } catch (const InjectorException& error) {
    EXPECT_STREQ(error.what(), "mh::containers_test::Service is not at container");
  }
}

// A binding is not found through a base class. An object needed as both Greeter and IGreeter must
// be bound under each of the two types.
TEST(Container, BindsUnderExactlyTheGivenType) {
  Container container;
  Greeter greeter;
  container.Bind<Greeter>(&greeter);
  IGreeter* asInterface = nullptr;
  EXPECT_FALSE(container.SafeGetComponent(asInterface));
  EXPECT_THROW((void)container.Component<IGreeter>(), InjectorException);
}

struct Injectable : IInjectable, IInitializable {
  Service* service = nullptr;
  std::vector<std::string>* log = nullptr;
  // Component throws when the service is missing, so "inject" is logged only after a successful
  // lookup. The log pointer must be set beforehand.
  void InjectFields(IContainer& container) override {
    service = &container.Component<Service>();
    log->push_back("inject");
  }
  void Init() override { log->push_back("init"); }
};

// The injection must come first, as an initialiser may use the injected fields. The second Init
// adds nothing to the log.
TEST(Container, InitInjectsBoundObjectsThenRunsInitializablesOnce) {
  std::vector<std::string> log;
  Container container;
  auto service = std::make_shared<Service>(Service{5});
  Injectable injectable;
  injectable.log = &log;
  container.Bind<Service>(service);
  container.Bind<Injectable>(&injectable);
  container.RegisterInitializable(injectable);

  container.Init();
  container.Init();
  EXPECT_EQ(log, (std::vector<std::string>{"inject", "init"}));
  EXPECT_EQ(injectable.service, service.get());
  EXPECT_TRUE(container.Installed());
}

// The exception raised inside InjectFields reaches the caller of Inject.
TEST(Container, InjectWithAMissingComponentRaises) {
  Container container;
  std::vector<std::string> log;
  Injectable injectable;
  injectable.log = &log;
  EXPECT_THROW(container.Inject(injectable), InjectorException);
}

// --- scene containers

struct RecordingInstaller : AMonoInstaller {
  int installs = 0;
  IContainer* seen = nullptr;
  void Install(IContainer& container) override {
    ++installs;
    seen = &container;
    container.Bind<Service>(std::make_shared<Service>(Service{42}));
  }
};

// An engine component that the MonoInstaller cannot register.
struct NotAComponent : engine::Component {};

class SceneContainers : public ::testing::Test {
 protected:
  testsupport::TempAssets assets;
  engine::Engine engine{{assets.Root(), 1}};
};

// Besides what the installer binds, Init makes the container's own scene object available and
// moves it to the surviving scene.
TEST_F(SceneContainers, InitInstallsFirstAndASecondInitDoesNothingMore) {
  engine::SceneObject& object = engine.CreateObject("app");
  auto& installer = object.AddComponent<RecordingInstaller>();
  auto& container = object.AddComponent<AppContainer>();
  container.AddMonoInstaller(installer);

  container.Init();
  container.Init();
  EXPECT_EQ(installer.installs, 1);
  EXPECT_EQ(installer.seen, &container);
  EXPECT_EQ(AppContainer::Instance(), &container);
  EXPECT_EQ(container.Component<Service>().id, 42);
  EXPECT_EQ(&container.Component<engine::SceneObject>(), &object);
  EXPECT_EQ(object.GetScene(), &engine.SurvivorScene()) << "the application container outlives scene loads";
}

TEST_F(SceneContainers, UseBeforeInstallIsAnError) {
  auto& container = engine.CreateObject("c").AddComponent<SceneContainer>();
  EXPECT_THROW(container.Bind<Service>(std::make_shared<Service>()), InjectorException);
}

TEST_F(SceneContainers, SceneContainerAsksTheAppContainerAndWithoutOneEveryMissRaises) {
  auto& app = engine.CreateObject("app").AddComponent<AppContainer>();
  app.Init();
  app.Bind<Service>(std::make_shared<Service>(Service{3}));
  auto& scene = engine.CreateObject("scene").AddComponent<SceneContainer>();
  scene.Init();
  EXPECT_EQ(SceneContainer::Instance(), &scene);
  EXPECT_EQ(scene.Component<Service>().id, 3);

  // Destroyed at once rather than at the end of a frame, so the instance is already null when the
  // orphan is initialised. Its lookups then have no parent to climb to.
  engine.DestroyImmediate(app.Owner());
  ASSERT_EQ(AppContainer::Instance(), nullptr);
  auto& orphan = engine.CreateObject("orphan").AddComponent<SceneContainer>();
  orphan.Init();
  EXPECT_EQ(orphan.InnerContainer()->TopContainer(), nullptr);
  EXPECT_THROW((void)orphan.Component<Service>(), InjectorException);
}

// The reference resolves to a real component, so the failure comes at Init, when the installer
// tries to register it. The exception leaves the container not installed.
TEST_F(SceneContainers, AnInstallerEntryThatCannotRegisterStopsTheInstall) {
  RegisterGameContent(engine.Registry());
  engine.Registry().RegisterComponent<NotAComponent>("NotAComponent");
  assets.Write("scenes/s0.json", R"({"objects": [
    {"id": "app", "components": [
      {"type": "NotAComponent"},
      {"type": "MonoInstaller", "_sceneComponents": [{"ref": "app/NotAComponent"}]},
      {"type": "AppContainer", "_monoInstallers": [{"ref": "app/MonoInstaller"}]}]}]})");
  assets.WriteScenes(1);
  engine.LoadSceneNow(0);
  auto* container = engine.ActiveScene()->RootObjects().at(0)->GetComponent<AppContainer>();
  ASSERT_NE(container, nullptr);
  EXPECT_THROW(container->Init(), InvalidCastException);
  EXPECT_FALSE(container->Installed());
}

}  // namespace mh::containers_test
