#pragma once
// Containers that live in scenes. A MonoContainer delegates to an inner Container created when it
// is installed; before that, binding or looking up through it is an error.
// - AppContainer: the application-wide container; installing it makes it Instance() and keeps
//   its scene object alive across scene loads. Its parent is only ever its custom one.
// - SceneContainer: the game scene's container; installing it makes it Instance(); its parent
//   is the application container unless a custom one is set.
// - Any other MonoContainer's parent is the scene container unless a custom one is set.
#include <memory>
#include <vector>

#include "frame/containers/container.h"
#include "frame/containers/installers.h"
#include "platform/scene/component.h"

namespace mh {

class MonoContainer : public engine::Component, public IContainer {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;

  // Idempotent: creates the inner container, binds the scene object, runs the scene installers
  // then the asset installers, then the inner container's installers.
  void Install() override;
  // Installs first (through the virtual Install), then initialises the inner container.
  void Init() override;

  using IContainer::Component;
  const Binding& Component(engine::TypeId type) override { return Inner().Component(type); }
  void BindRecord(Binding binding) override { Inner().BindRecord(std::move(binding)); }
  using IContainer::Inject;
  void Inject(IInjectable& object) override { Inner().Inject(object); }
  void RegisterInitializable(IInitializable& initializable) override { Inner().RegisterInitializable(initializable); }
  void SetTopContainer(IContainer* container) override { Inner().SetTopContainer(container); }
  const Binding* Find(engine::TypeId type) override { return Inner().Find(type); }

  [[nodiscard]] bool UseCustomTopContainer() const { return _useCustomTopContainer; }
  [[nodiscard]] const std::vector<engine::Ref<AMonoInstaller>>& MonoInstallers() const { return _monoInstallers; }
  [[nodiscard]] bool Installed() const { return _installed; }
  [[nodiscard]] Container* InnerContainer() const { return _container.get(); }

  // Content setters, for containers made in code.
  void AddMonoInstaller(AMonoInstaller& installer) { _monoInstallers.emplace_back(&installer); }
  void AddSOInstaller(ASOInstaller& installer) { _soInstallers.emplace_back(&installer); }
  void SetCustomTopContainer(MonoContainer* top) {
    _useCustomTopContainer = top != nullptr;
    _topContainer = top;
  }

 protected:
  virtual std::unique_ptr<Container> CreateContainer();
  void BaseInstall();
  [[nodiscard]] IContainer* CustomTop() const { return _topContainer.Get(); }

 private:
  Container& Inner();

  std::vector<engine::Ref<AMonoInstaller>> _monoInstallers;
  std::vector<engine::Ref<ASOInstaller>> _soInstallers;
  bool _useCustomTopContainer = false;
  engine::Ref<MonoContainer> _topContainer;
  std::unique_ptr<Container> _container;
  bool _installed = false;
};

class AppContainer : public MonoContainer {
 public:
  // The last installed application container, or null.
  static AppContainer* Instance() { return s_instance.Get(); }
  void Install() override;

 protected:
  std::unique_ptr<Container> CreateContainer() override;

 private:
  static engine::Ref<AppContainer> s_instance;
};

class SceneContainer : public MonoContainer {
 public:
  static SceneContainer* Instance() { return s_instance.Get(); }
  void Install() override;

 protected:
  std::unique_ptr<Container> CreateContainer() override;

 private:
  static engine::Ref<SceneContainer> s_instance;
};

}  // namespace mh
