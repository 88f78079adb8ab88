#pragma once
// The unit of game logic: a plain class that overrides the steps it needs.
// - Inject(Injector&) is where a system takes its world, filters and services. Within a tree of
//   collections every Inject runs before any Init.
// - HasInit/HasRun/HasDestroy say which steps a system has. SystemCollection::Add works them out
//   from the class (a step counts when the class, or a base below System, overrides it), so a
//   system need not say; a class may still override these to decide itself. A system whose class
//   is not known where it is added is assumed to have every step.
// - Name() is the class name without namespaces, for listings.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/ecs/ecs_fwd.h"

namespace engine::ecs {

class System {
 public:
  System() = default;
  virtual ~System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  virtual void Inject(Injector&) {}
  virtual void Init() {}
  virtual void Run() {}
  virtual void Destroy() {}

  [[nodiscard]] virtual bool HasInit() const { return (_steps & kInitStep) != 0; }
  [[nodiscard]] virtual bool HasRun() const { return (_steps & kRunStep) != 0; }
  [[nodiscard]] virtual bool HasDestroy() const { return (_steps & kDestroyStep) != 0; }

  [[nodiscard]] virtual std::string Name() const;

  // This system as a collection, or null: lets tools walk a tree of systems.
  [[nodiscard]] virtual const SystemCollection* AsCollection() const { return nullptr; }

  static constexpr uint8_t kInitStep = 1;
  static constexpr uint8_t kRunStep = 2;
  static constexpr uint8_t kDestroyStep = 4;
  static constexpr uint8_t kAllSteps = kInitStep | kRunStep | kDestroyStep;

 private:
  friend class SystemCollection;
  uint8_t _steps = kAllSteps;
};

namespace detail {
// Which of System's steps class T overrides. `&T::Run` names System::Run, with type
// `void (System::*)()`, exactly when no class between System and T declares Run. When the
// member cannot be named from here (a private override, an overload) the step is assumed.
template <class T>
constexpr uint8_t DeclaredSteps() {
  static_assert(std::is_base_of_v<System, T>);
  using Step = void (System::*)();
  uint8_t steps = 0;
  if constexpr (requires { &T::Init; }) {
    if constexpr (!std::is_same_v<decltype(&T::Init), Step>) steps |= System::kInitStep;
  } else {
    steps |= System::kInitStep;
  }
  if constexpr (requires { &T::Run; }) {
    if constexpr (!std::is_same_v<decltype(&T::Run), Step>) steps |= System::kRunStep;
  } else {
    steps |= System::kRunStep;
  }
  if constexpr (requires { &T::Destroy; }) {
    if constexpr (!std::is_same_v<decltype(&T::Destroy), Step>) steps |= System::kDestroyStep;
  } else {
    steps |= System::kDestroyStep;
  }
  return steps;
}
}  // namespace detail

}  // namespace engine::ecs
