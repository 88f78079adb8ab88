#pragma once
// A scene object: a name, an active flag, a transform in a hierarchy, and owned components.
// - Components are kept in the order they were added; lookups return the first match.
// - "Active in hierarchy" is the object's own flag and those of all its parents; changing it
//   drives the components' Awake, OnEnable and OnDisable.
// - An object belongs to one scene; a root object may be moved to the engine's survivor scene so
//   it outlives single scene loads.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace engine {

class Engine;
class Scene;
namespace content {
struct InstanceSource;
}

class SceneObject : public Object {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  [[nodiscard]] const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  [[nodiscard]] Transform& GetTransform() { return _transform; }
  [[nodiscard]] const Transform& GetTransform() const { return _transform; }
  [[nodiscard]] Engine& GetEngine() const { return *_engine; }
  [[nodiscard]] Scene* GetScene() const { return _scene; }

  // The object's layer: an index into the engine's layer names (physics filters by it).
  [[nodiscard]] int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
  [[nodiscard]] bool ActiveInHierarchy() const;
  void SetActive(bool active);
  [[nodiscard]] bool IsDestroyed() const { return _destroyRequested; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& AddComponent(std::unique_ptr<Component> component);

  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& c : _components)
      if (!c->_destroyRequested)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
      if (!c->_destroyRequested)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its parents, nearest first.
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
      if (auto* found = t->Object().GetComponent<T>()) return found;
    return nullptr;
  }
  // This object first, then its descendants depth first in sibling order.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren() const {
    if (auto* found = GetComponent<T>()) return found;
    for (const Transform* child : _transform.Children())
      if (auto* found = child->Object().GetComponentInChildren<T>()) return found;
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

  // Where this object was read from, so that it can be copied (templates and scene objects).
  [[nodiscard]] const std::shared_ptr<content::InstanceSource>& Source() const { return _source; }
  void SetSource(std::shared_ptr<content::InstanceSource> source, std::string id);
  [[nodiscard]] const std::string& SourceId() const { return _sourceId; }

  [[nodiscard]] std::string DebugName() const override { return _name; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  void OnParentChanged();
  int RootIndex() const;
  void SyncActivationTree();

  Engine* _engine;
  std::string _name;
  Transform _transform;
  Scene* _scene = nullptr;
  bool _activeSelf = true;
  int _layer = 0;
  bool _live = false;  // false while its scene file is still being read: no events yet
  bool _destroyRequested = false;
  bool _tornDown = false;  // its events are over; it is freed with the rest of its batch
  std::vector<std::unique_ptr<Component>> _components;
  std::shared_ptr<content::InstanceSource> _source;
  std::string _sourceId;
};

}  // namespace engine
