/*
 * Gives scene containers their life cycle: reading references, choosing a parent, creating the
 * inner Container, running installers and then initialising. Install is virtual so that the
 * application and scene kinds can publish themselves as Instance() before the shared BaseInstall
 * runs, and CreateContainer is virtual so that each kind picks its own parent.
 */
#include "frame/containers/mono_container.h"

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"

namespace mh {

engine::Ref<AppContainer> AppContainer::s_instance;
engine::Ref<SceneContainer> SceneContainer::s_instance;

void MonoContainer::ReadFields(engine::content::FieldReader& reader) {
  reader.ReferenceList("_monoInstallers", _monoInstallers);
  reader.ReferenceList("_soInstallers", _soInstallers);
  reader.Bool("_useCustomTopContainer", _useCustomTopContainer);
  reader.Reference("_topContainer", _topContainer);
}

Container& MonoContainer::Inner() {
  if (!_container) throw InjectorException(DebugName() + " is used before it is installed");
  return *_container;
}

std::unique_ptr<Container> MonoContainer::CreateContainer() {
  // The parent is looked up at install time, so a scene container installed later is not picked
  // up; with none installed the parent is null.
  IContainer* top = _useCustomTopContainer ? CustomTop() : SceneContainer::Instance();
  return std::make_unique<Container>(top);
}

void MonoContainer::Install() { BaseInstall(); }

void MonoContainer::BaseInstall() {
  if (_installed) return;
  // The inner container must exist before the installers run, because they receive this object and
  // its binding calls go through Inner(), which throws while _container is null.
  _container = CreateContainer();
  _container->Bind<engine::SceneObject>(&Owner());
  for (const auto& installer : _monoInstallers)
    if (installer) installer->Install(*this);
  for (const auto& installer : _soInstallers)
    if (installer) installer->Install(*this);
  _container->Install();
  // Set last, so an installer that throws leaves the container uninstalled, and the next Install
  // starts again with a fresh inner container.
  _installed = true;
}

void MonoContainer::Init() {
  if (!_installed) Install();
  Inner().Init();
}

void AppContainer::Install() {
  // Checked before s_instance is touched, so installing an older container again does not take
  // Instance() back from a newer one.
  if (Installed()) return;
  s_instance = this;
  GetEngine().DontDestroyOnLoad(Owner());
  BaseInstall();
}

std::unique_ptr<Container> AppContainer::CreateContainer() { return std::make_unique<Container>(CustomTop()); }

void SceneContainer::Install() {
  if (Installed()) return;
  s_instance = this;
  BaseInstall();
}

std::unique_ptr<Container> SceneContainer::CreateContainer() {
  IContainer* top = UseCustomTopContainer() ? CustomTop() : AppContainer::Instance();
  return std::make_unique<Container>(top);
}

}  // namespace mh
