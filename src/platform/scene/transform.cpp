/*
 * Keeps a transform's local pose and derives its world pose and matrix on demand. Setters mark the
 * transform and its descendants stale, and reading recomputes through the parent chain.
 * World-space setters convert to local values first. Re-parenting also tells the owning object,
 * which updates its scene and activation.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cstring>

#include "platform/scene/scene_object.h"

namespace engine {

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
  // Bitwise, so 0 and -0 count as a change, while rewriting the same NaN does not.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::SetLocalPosition(Vec3 position) {
  if (SameBits(position, _localPosition)) return;
  _localPosition = position;
  MarkStale();
}

void Transform::SetLocalRotation(Quat rotation) {
  if (SameBits(rotation, _localRotation)) return;
  _localRotation = rotation;
  MarkStale();
}

void Transform::SetLocalScale(Vec3 scale) {
  if (SameBits(scale, _localScale)) return;
  _localScale = scale;
  MarkStale();
}

// Stopping at a stale transform relies on everything below being stale already, which holds
// because recomputing a child refreshes its parent first. `_stamp` thus rises once per turn from
// fresh to stale, not per write.
void Transform::MarkStale() {
  if (_stale) return;
  _stale = _matrixStale = true;
  ++_stamp;
  for (Transform* child : _children) child->MarkStale();
}

void Transform::Recompute() const {
  // The same operations, in the same order, as composing the chain from the root on every read.
  if (_parent) {
    const Transform& p = _parent->Fresh();
    _worldPosition = _parent->LocalToWorld().MultiplyPoint(_localPosition);
    _worldRotation = p._worldRotation * _localRotation;
    _worldScale = Scale(p._worldScale, _localScale);
  } else {
    _worldPosition = _localPosition;
    _worldRotation = _localRotation;
    _worldScale = _localScale;
  }
  _stale = false;
}

const Mat4& Transform::LocalToWorld() const {
  Fresh();  // a fresh matrix implies a fresh pose, so marking stale may stop at a stale pose
  if (_matrixStale) {
    _world = _parent ? _parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
    _matrixStale = false;
  }
  return _world;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  // Read before the link changes; afterwards these would give the pose under the new parent.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  MarkStale();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // A world scale of 6 under a parent scale of 2 becomes 3 locally; an axis the parent scales to
    // 0 gets 0 instead of a division by zero.
    Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
    SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0});
  }
  // Comes last, since it can enable or disable components, whose code should find the move
  // complete.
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
  // Clamped after the removal: among 3 children, 5 becomes 2, the last place.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(_parent ? _parent->LocalToWorld().Inverse().MultiplyPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  SetLocalRotation(_parent ? (_parent->Rotation().Inverse() * world).Normalized() : world);
}

// Takes the first child of each name and never goes back: with two children "a", the path "a/b"
// fails if only the second has a "b". An empty path gives this transform.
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

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* p = this; p; p = p->_parent)
    if (p == &ancestor) return true;
  return false;
}

}  // namespace engine
