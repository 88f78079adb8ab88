#include "platform/scene/scene_object.h"

#include <algorithm>
#include <array>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const Transform* t = &_transform; t; t = t->Parent())
    if (!t->Object()._activeSelf) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  SyncActivationTree();
}

void SceneObject::SyncActivationTree() {
  if (!_live) return;
  // Components may add components or objects while being enabled: index, do not iterate.
  for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->SyncActivation();
  // They may re-parent too: walk the children as they were, copied onto the stack when they are
  // few (as they nearly always are), so that switching a pooled object on and off allocates nothing.
  const std::vector<Transform*>& children = _transform.Children();
  constexpr std::size_t kOnStack = 16;
  if (children.size() > kOnStack) {
    std::vector<Transform*> copy = children;
    for (Transform* child : copy) child->Object().SyncActivationTree();
    return;
  }
  std::array<Transform*, kOnStack> copy;
  const std::size_t count = children.size();
  std::copy(children.begin(), children.end(), copy.begin());
  for (std::size_t i = 0; i < count; ++i) copy[i]->Object().SyncActivationTree();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& added = *component;
  added._owner = this;
  _components.push_back(std::move(component));
  if (_live) added.SyncActivation();
  return added;
}

void SceneObject::SetSource(std::shared_ptr<content::InstanceSource> source, std::string id) {
  _source = std::move(source);
  _sourceId = std::move(id);
}

void SceneObject::OnParentChanged() {
  if (_scene) {
    auto& roots = _scene->_roots;
    bool isRoot = _transform.Parent() == nullptr;
    auto it = std::find(roots.begin(), roots.end(), this);
    if (isRoot && it == roots.end()) roots.push_back(this);
    if (!isRoot && it != roots.end()) roots.erase(it);
  }
  if (Transform* parent = _transform.Parent()) {
    // A child lives in its parent's scene.
    Scene* scene = parent->Object()._scene;
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
      SceneObject* o = stack.back();
      stack.pop_back();
      o->_scene = scene;
      for (Transform* c : o->_transform.Children()) stack.push_back(&c->Object());
    }
  }
  SyncActivationTree();
}

int SceneObject::RootIndex() const {
  if (!_scene) return 0;
  const auto& roots = _scene->_roots;
  return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

}  // namespace engine
