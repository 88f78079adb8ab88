#pragma once
// The transform of a scene object: local position, rotation and scale under a parent, and the
// world values derived from them.
// - Children keep a sibling order (the order they were attached in, changeable).
// - World values (matrix, position, rotation, lossy scale) are cached. Every change goes through
//   a setter, which marks the object and all its descendants stale (so does re-parenting); a stale
//   object recomputes from its parent on the next read, with the same arithmetic as computing the
//   whole chain afresh, so cached and fresh values are bit-identical.
// - ChangeStamp() grows whenever the world pose or the chain of parents may have changed, so a
//   cache of something derived from them (a collider's attached body) can tell it is still good:
//   reading the stamp brings the object up to date, and the next change that reaches it then
//   grows the stamp. Setting a value bit-identical to the current one changes nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/vec.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] SceneObject& Object() const { return *_owner; }

  [[nodiscard]] const Vec3& LocalPosition() const { return _localPosition; }
  [[nodiscard]] const Quat& LocalRotation() const { return _localRotation; }
  [[nodiscard]] const Vec3& LocalScale() const { return _localScale; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);

  [[nodiscard]] Transform* Parent() const { return _parent; }
  // Attaches under `parent` (null: to the scene root). With `worldPositionStays` the world pose is
  // kept by recomputing the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
  [[nodiscard]] int SiblingIndex() const;
  void SetSiblingIndex(int index);

  [[nodiscard]] Mat4 LocalMatrix() const { return Mat4::TRS(_localPosition, _localRotation, _localScale); }
  [[nodiscard]] const Mat4& LocalToWorld() const;
  [[nodiscard]] Vec3 Position() const { return Fresh()._worldPosition; }
  void SetPosition(Vec3 world);
  [[nodiscard]] Quat Rotation() const { return Fresh()._worldRotation; }
  void SetRotation(Quat world);
  // World scale as the product of the local scales up the chain (ignores skew).
  [[nodiscard]] Vec3 LossyScale() const { return Fresh()._worldScale; }
  [[nodiscard]] Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  [[nodiscard]] Vec3 Right() const { return Rotation() * Vec3::Right(); }
  [[nodiscard]] Vec3 Up() const { return Rotation() * Vec3::Up(); }

  [[nodiscard]] std::uint32_t ChangeStamp() const { return Fresh()._stamp; }

  // A descendant by a "/"-separated path of names ("Camp/Gate"), or null.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class SceneObject;
  friend class Engine;
  void DetachFromParent();
  // Marks this object and its descendants stale. A stale object's descendants are all stale
  // already, so the walk stops there.
  void MarkStale();
  const Transform& Fresh() const {
    if (_stale) Recompute();
    return *this;
  }
  void Recompute() const;  // the pose; the matrix only when asked for


  SceneObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vec3 _localPosition;
  Quat _localRotation;
  Vec3 _localScale = Vec3::One();

  mutable bool _stale = true;  // the pose; when it is, the matrix is too
  mutable bool _matrixStale = true;
  std::uint32_t _stamp = 1;
  mutable Mat4 _world;
  mutable Vec3 _worldPosition;
  mutable Quat _worldRotation;
  mutable Vec3 _worldScale = Vec3::One();
};

}  // namespace engine
