/*
 * Looks types up by a linear search that climbs to the parent on a miss, and runs installation,
 * injection and initialisation in that order, guarded by two flags.
 */
#include "frame/containers/container.h"

namespace mh {

void Container::Install() {
  if (!_installed)
    for (IInstaller* installer : _installers) installer->Install(*this);
  _installed = true;
}

void Container::Init() {
  if (!_installed) Install();
  if (_initialized) return;
  // Injection may bind more: index, do not iterate.
  for (std::size_t i = 0; i < _components.size(); ++i) {
    // A copy, because InjectFields may bind more and reallocate the vector, leaving a reference
    // dangling.
    Binding binding = _components[i];
    if (binding.Alive() && binding.injectable) binding.injectable->InjectFields(*this);
  }
  for (std::size_t i = 0; i < _initializables.size(); ++i) _initializables[i]->Init();
  _initialized = true;
}

const Binding* Container::Find(engine::TypeId type) {
  for (const Binding& binding : _components)
    if (binding.type == type) {
      // A binding whose engine object was destroyed does not end the search: the parent is asked
      // instead.
      if (binding.Alive()) return &binding;
      break;
    }
  return _topContainer ? _topContainer->Find(type) : nullptr;
}

const Binding& Container::Component(engine::TypeId type) {
  if (const Binding* found = Find(type)) return *found;
  throw InjectorException(std::string(type.Name()) + " is not at container");
}

void Container::BindRecord(Binding binding) {
  for (Binding& existing : _components)
    if (existing.type == binding.type) {
      // Replacing in place keeps the type's original position in the injection order.
      existing = std::move(binding);
      return;
    }
  _components.push_back(std::move(binding));
}

}  // namespace mh
