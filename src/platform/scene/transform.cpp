#include "platform/scene/transform.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace engine {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                  ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  _owner->OnParentChanged();
}

void Transform::DetachFromParent() {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  _parent = nullptr;
}

int Transform::SiblingIndex() const {
  if (!_parent) return _owner->RootIndex();
  auto& siblings = _parent->_children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

Mat4 Transform::LocalToWorld() const { return _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix(); }

Vec3 Transform::Position() const {
  return _parent ? _parent->LocalToWorld().MultiplyPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  localPosition = _parent ? _parent->LocalToWorld().Inverse().MultiplyPoint(world) : world;
}

Quat Transform::Rotation() const { return _parent ? _parent->Rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) {
  localRotation = _parent ? (_parent->Rotation().Inverse() * world).Normalized() : world;
}

Vec3 Transform::LossyScale() const { return _parent ? Scale(_parent->LossyScale(), localScale) : localScale; }

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->_children)
      if (child->_owner->Name() == name) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->_parent)
    if (p == &ancestor) return true;
  return false;
}

}  // namespace engine
