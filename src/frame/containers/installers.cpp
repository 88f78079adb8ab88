/*
 * Turns the lists of references read from content into registrations on a container. Both
 * installers walk their lists in order and hand every entry to one shared helper, which casts it
 * to IComponent and lets it register itself. Nothing is rolled back when an entry throws: those
 * before it stay registered and those after it are not reached.
 */
#include "frame/containers/installers.h"

#include "platform/content/field_reader.h"

namespace mh {

void RegisterAsComponent(engine::Object* entry, IContainer& container) {
  if (!entry) return;  // an empty slot registers nothing
  auto* component = dynamic_cast<IComponent*>(entry);
  if (!component)
    throw InvalidCastException(entry->DebugName() + " cannot be registered: it is not a container component");
  component->Register(container);
}

void MonoInstaller::ReadFields(engine::content::FieldReader& reader) {
  reader.ReferenceList("_sceneComponents", _sceneComponents);
  reader.ReferenceList("_configurationAssets", _configurationAssets);
}

void MonoInstaller::Install(IContainer& container) {
  // Scene components register before configuration assets, so an asset's Register call can already
  // rely on what the scene ones bound.
  for (const auto& c : _sceneComponents) RegisterAsComponent(c.Get(), container);
  for (const auto& a : _configurationAssets) RegisterAsComponent(a.Get(), container);
}

void SOInstaller::ReadFields(engine::content::FieldReader& reader) { reader.ReferenceList("_components", _components); }

void SOInstaller::Install(IContainer& container) {
  for (const auto& a : _components) RegisterAsComponent(a.Get(), container);
}

}  // namespace mh
