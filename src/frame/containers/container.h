#pragma once
// A small service locator: a container maps a type to the one object bound under it, and asks its
// parent (the top container) on a miss, so a scene's container sees the application's services.
// - Bind<T> stores under exactly T, replacing an earlier binding; a binding may own its object
//   (shared_ptr) or only refer to an engine object (which then counts as absent once destroyed).
// - Component<T> raises InjectorException("<type> is not at container") when no container of the
//   chain holds T; SafeGetComponent never raises.
// - Init() installs first, then injects every bound object that has fields to fill (in binding
//   order) and runs the registered initialisables in registration order, once.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/type_name.h"

namespace mh {

class InjectorException : public std::runtime_error {
 public:
  explicit InjectorException(const std::string& message) : std::runtime_error(message) {}
};

// A content entry used as something it is not (an installer entry that cannot register itself).
class InvalidCastException : public std::runtime_error {
 public:
  explicit InvalidCastException(const std::string& message) : std::runtime_error(message) {}
};

class IContainer;

class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Init() = 0;
};

// An object that binds itself, or what it offers, into a container.
class IComponent {
 public:
  virtual ~IComponent() = default;
  virtual void Register(IContainer& container) = 0;
};

class IInstaller {
 public:
  virtual ~IInstaller() = default;
  virtual void Install(IContainer& container) = 0;
};

// An object with fields that a container fills (the counterpart of fields marked for injection).
class IInjectable {
 public:
  virtual ~IInjectable() = default;
  virtual void InjectFields(IContainer& container) = 0;
};

struct Binding {
  engine::TypeId type;
  void* object = nullptr;
  engine::Object* engineObject = nullptr;  // set when the object is an engine object
  std::shared_ptr<engine::Object*> life;   // its liveness, when it is one
  std::shared_ptr<void> owner;             // set when the binding owns the object
  IInjectable* injectable = nullptr;

  [[nodiscard]] bool Alive() const { return object && (!life || *life); }
};

class IContainer {
 public:
  virtual ~IContainer() = default;

  virtual void Install() = 0;
  virtual void Init() = 0;

  template <class T>
  T& Component() {
    return *static_cast<T*>(Component(engine::TypeIdOf<T>()).object);
  }
  // The binding of exactly `type` along the chain; raises InjectorException when absent.
  virtual const Binding& Component(engine::TypeId type) = 0;

  template <class T>
  void Bind(T* component) {
    BindRecord(MakeBinding<T>(component, nullptr));
  }
  template <class T>
  void Bind(std::shared_ptr<T> component) {
    T* raw = component.get();
    BindRecord(MakeBinding<T>(raw, std::move(component)));
  }
  virtual void BindRecord(Binding binding) = 0;

  // Fills the object's injectable fields from this container.
  virtual void Inject(IInjectable& object) = 0;
  // The same, through T's own description of its fields (not the run-time type's).
  template <class T>
  void Inject(T& object) {
    object.T::InjectFields(*this);
  }

  virtual void RegisterInitializable(IInitializable& initializable) = 0;
  virtual void SetTopContainer(IContainer* container) = 0;

  template <class T>
  bool SafeGetComponent(T*& component) {
    const Binding* found = Find(engine::TypeIdOf<T>());
    component = found ? static_cast<T*>(found->object) : nullptr;
    return found != nullptr;
  }
  // The binding of exactly `type` along the chain, or null.
  virtual const Binding* Find(engine::TypeId type) = 0;

  template <class T>
  static Binding MakeBinding(T* object, std::shared_ptr<void> owner) {
    Binding b;
    b.type = engine::TypeIdOf<T>();
    b.object = object;
    b.owner = std::move(owner);
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      if (object) {
        b.engineObject = object;
        b.life = static_cast<engine::Object*>(object)->LifeToken();
      }
    }
    if constexpr (std::is_base_of_v<IInjectable, T>) {
      b.injectable = object;
    } else if constexpr (std::is_polymorphic_v<T>) {
      b.injectable = dynamic_cast<IInjectable*>(object);
    }
    return b;
  }
};

class Container : public IContainer {
 public:
  Container() = default;
  explicit Container(std::vector<IInstaller*> installers) : _installers(std::move(installers)) {}
  explicit Container(IContainer* topContainer) : _topContainer(topContainer) {}

  void Install() override;
  void Init() override;
  using IContainer::Component;
  const Binding& Component(engine::TypeId type) override;
  void BindRecord(Binding binding) override;
  using IContainer::Inject;
  void Inject(IInjectable& object) override { object.InjectFields(*this); }
  void RegisterInitializable(IInitializable& initializable) override { _initializables.push_back(&initializable); }
  void SetTopContainer(IContainer* container) override { _topContainer = container; }
  const Binding* Find(engine::TypeId type) override;

  [[nodiscard]] bool Installed() const { return _installed; }
  [[nodiscard]] bool Initialized() const { return _initialized; }
  [[nodiscard]] IContainer* TopContainer() const { return _topContainer; }

 private:
  std::vector<Binding> _components;  // in binding order; one per type
  std::vector<IInstaller*> _installers;
  std::vector<IInitializable*> _initializables;
  bool _installed = false;
  bool _initialized = false;
  IContainer* _topContainer = nullptr;
};

}  // namespace mh
