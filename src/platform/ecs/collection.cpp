/*
 * Takes an owned list of systems through injection, Init, Run and Destroy, visiting them in list
 * order each time. Three flags track how far the collection has come: they close the list to new
 * systems, let Init skip an injection its parent has already done, and block Run after an Init
 * that did not finish.
 */
#include "platform/ecs/collection.h"

#include <stdexcept>

namespace engine::ecs {

SystemCollection::~SystemCollection() = default;

ecs::World& SystemCollection::World() const {
  if (_world == nullptr) throw std::logic_error("ecs: collection '" + _name + "' has no world");
  return *_world;
}

void SystemCollection::CheckOpen() const {
  if (_initialised || _injected) {
    throw std::logic_error("ecs: cannot add a system to collection '" + _name + "' after it was initialised");
  }
}

void SystemCollection::ThrowNullSystem() const {
  throw std::invalid_argument("ecs: null system added to collection '" + _name + "'");
}

void SystemCollection::Inject(Injector& parent) {
  _records.MergeFrom(parent.Records());
  if (_world == nullptr && parent.HasWorld()) _world = &parent.World();
  InjectSystems();
}

void SystemCollection::InjectSystems() {
  // Set before the loop, so a system that calls Add from its own Inject is refused instead of
  // growing the vector being iterated.
  _injected = true;
  for (const auto& system : _systems) {
    Injector in(_records, _world, *system);
    system->Inject(in);
  }
}

void SystemCollection::Init() {
  _initStarted = true;
  if (!_injected) InjectSystems();
  for (const auto& system : _systems) {
    if (system->HasInit()) system->Init();
  }
  // Only now: an Init step that throws leaves the systems after it uninitialised.
  _initialised = true;
}

void SystemCollection::Run() {
  // A collection whose Init was never called passes this test.
  if (_initStarted && !_initialised)
    throw std::logic_error("ecs: collection '" + _name + "' cannot run: its init did not complete");
  for (const auto& system : _systems) {
    if (system->HasRun()) system->Run();
  }
}

void SystemCollection::Destroy() {
  for (const auto& system : _systems) {
    if (system->HasDestroy()) system->Destroy();
  }
  // The records and the world stay, so the emptied collection can be filled again.
  _systems.clear();
  _injected = false;
  _initStarted = false;
  _initialised = false;
}

}  // namespace engine::ecs
