#pragma once
// Installers fill a container when it is installed. The generic ones treat every listed entry as
// an IComponent that registers itself; an entry that is not one is an InvalidCastException that
// ends the install.
#include <vector>

#include "frame/containers/container.h"
#include "platform/content/asset.h"
#include "platform/scene/component.h"

namespace mh {

class AMonoInstaller : public engine::Component, public IInstaller {};

class ASOInstaller : public engine::content::Asset, public IInstaller {};

class MonoInstaller : public AMonoInstaller {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void Install(IContainer& container) override;

 private:
  std::vector<engine::Ref<engine::Component>> _sceneComponents;
  std::vector<engine::Ref<engine::content::Asset>> _configurationAssets;
};

class SOInstaller : public ASOInstaller {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void Install(IContainer& container) override;

 private:
  std::vector<engine::Ref<engine::content::Asset>> _components;
};

// Registers `entry` as an IComponent, or raises InvalidCastException naming it.
void RegisterAsComponent(engine::Object* entry, IContainer& container);

}  // namespace mh
