#pragma once
// An ordered list of owned systems; itself a system, so collections nest.
// - Run, Init and Destroy visit the systems in list order, descending into nested collections
//   in place.
// - Init of the outermost collection first injects the whole tree: a nested collection takes
//   every record of its parent's map (a parent record replaces the nested record of the same
//   key, which keeps its place) and its parent's world when it has none; then each of its
//   systems' Inject runs. Only after all of that do the Init steps run.
// - Destroy runs every Destroy step, then drops the systems. The injected objects the
//   collection co-owns live until the collection does.
// - DelHere<T>() appends, at that point of the list, a system removing T from every entity.
// - Systems cannot be added once the collection has been initialised: they would miss injection.
// - Initialised() holds once every Init step has returned. A collection whose Init threw (in
//   injection or in a system's Init step) refuses to Run: the systems after the failure were
//   never initialised.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/ecs/del_here.h"
#include "platform/ecs/inject_map.h"
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"

namespace engine::ecs {

class SystemCollection : public System {
 public:
  explicit SystemCollection(std::string name) : _name(std::move(name)) {}
  SystemCollection(ecs::World& world, std::string name) : _name(std::move(name)), _world(&world) {}
  ~SystemCollection() override;

  // Takes ownership. The steps the system has are worked out from T when T is its exact class.
  template <class T>
  T& Add(std::unique_ptr<T> system) {
    static_assert(std::is_base_of_v<System, T>, "only systems can be added");
    if (!system) ThrowNullSystem();
    CheckOpen();
    T& added = *system;
    static_cast<System&>(added)._steps = typeid(added) == typeid(T) ? detail::DeclaredSteps<T>() : kAllSteps;
    _systems.push_back(std::move(system));
    return added;
  }

  template <class T, class... A>
  requires std::is_constructible_v<T, A...> T& Add(A&&... args) {
    return Add(std::make_unique<T>(std::forward<A>(args)...));
  }

  // At this point of the list, removes T from every entity that has it, each Run.
  template <class T>
  SystemCollection& DelHere() {
    Add(std::make_unique<DelHereSystem<T>>());
    return *this;
  }

  // Records `object` under key type K; a later record under the same K replaces it in place.
  template <class K>
  SystemCollection& Inject(K* object) {
    _records.Set<K>(object);
    return *this;
  }
  // The same, and the collection co-owns the object.
  template <class K>
  SystemCollection& Inject(std::shared_ptr<K> object) {
    K* raw = object.get();
    _records.Set<K>(raw, std::shared_ptr<void>(std::move(object)));
    return *this;
  }

  // Called by a parent collection: inherit its records and world, then inject our systems.
  void Inject(Injector& parent) override;
  // As the outermost collection: injects the whole tree, then runs every Init step.
  void Init() override;
  void Run() override;
  void Destroy() override;

  [[nodiscard]] bool HasInit() const override { return true; }
  [[nodiscard]] bool HasRun() const override { return true; }
  [[nodiscard]] bool HasDestroy() const override { return true; }
  [[nodiscard]] std::string Name() const override { return _name; }
  [[nodiscard]] const SystemCollection* AsCollection() const override { return this; }

  [[nodiscard]] const std::vector<std::unique_ptr<System>>& Systems() const { return _systems; }
  [[nodiscard]] const InjectMap& Injections() const { return _records; }
  [[nodiscard]] bool HasWorld() const { return _world != nullptr; }
  // Throws std::logic_error when the collection has no world (yet: nested ones get their
  // parent's at injection).
  [[nodiscard]] ecs::World& World() const;
  [[nodiscard]] bool Initialised() const { return _initialised; }

  // Calls fn(system, depth) for every system of the tree in run order; depth 0 for ours.
  template <class Fn>
  void Walk(Fn&& fn, int depth = 0) const {
    for (const auto& s : _systems) {
      fn(static_cast<const System&>(*s), depth);
      if (const SystemCollection* nested = s->AsCollection()) nested->Walk(fn, depth + 1);
    }
  }

 private:
  void InjectSystems();
  void CheckOpen() const;
  [[noreturn]] void ThrowNullSystem() const;

  std::string _name;
  ecs::World* _world = nullptr;
  InjectMap _records;  // before _systems: systems may use these objects while they are destroyed
  std::vector<std::unique_ptr<System>> _systems;
  bool _injected = false;
  bool _initStarted = false;
  bool _initialised = false;
};

}  // namespace engine::ecs
