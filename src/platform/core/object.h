#pragma once
// The base of everything the engine owns and game content refers to: scene objects, their
// components and configuration assets.
// - Objects are polymorphic, so a reference of one type can be tested against an interface
//   (dynamic_cast), as content lists of "scene objects or assets" require.
// - Ref<T> is a weak reference: it turns null once its object has been destroyed, so a stale
//   reference is detected, never dereferenced.
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  Object() : _life(std::make_shared<Object*>(this)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *_life = nullptr; }

  // A readable identity for logs and errors ("startup/FPSLocker").
  [[nodiscard]] virtual std::string DebugName() const;

  [[nodiscard]] const std::shared_ptr<Object*>& LifeToken() const { return _life; }

 private:
  std::shared_ptr<Object*> _life;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null reference
  Ref(T* object) {        // NOLINT: implicit from a live object
    if (object) {
      _life = static_cast<const Object*>(object)->LifeToken();
      _ptr = object;
    }
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}  // NOLINT: upcast

  [[nodiscard]] T* Get() const { return _life && *_life ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  std::shared_ptr<Object*> _life;
  T* _ptr = nullptr;
};

}  // namespace engine
