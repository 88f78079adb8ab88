#pragma once
// The transform of a scene object: local position, rotation and scale under a parent, and the
// world values derived from them.
// - Children keep a sibling order (the order they were attached in, changeable).
// - World matrices are computed on request from the chain of parents; nothing is cached, so a
//   change anywhere up the chain is always seen.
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

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale = Vec3::One();

  [[nodiscard]] Transform* Parent() const { return _parent; }
  // Attaches under `parent` (null: to the scene root). With `worldPositionStays` the world pose is
  // kept by recomputing the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] const std::vector<Transform*>& Children() const { return _children; }
  [[nodiscard]] int SiblingIndex() const;
  void SetSiblingIndex(int index);

  [[nodiscard]] Mat4 LocalMatrix() const { return Mat4::TRS(localPosition, localRotation, localScale); }
  [[nodiscard]] Mat4 LocalToWorld() const;
  [[nodiscard]] Vec3 Position() const;
  void SetPosition(Vec3 world);
  [[nodiscard]] Quat Rotation() const;
  void SetRotation(Quat world);
  // World scale as the product of the local scales up the chain (ignores skew).
  [[nodiscard]] Vec3 LossyScale() const;
  [[nodiscard]] Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
  [[nodiscard]] Vec3 Right() const { return Rotation() * Vec3::Right(); }
  [[nodiscard]] Vec3 Up() const { return Rotation() * Vec3::Up(); }

  // A descendant by a "/"-separated path of names ("Camp/Gate"), or null.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

 private:
  friend class SceneObject;
  friend class Engine;
  void DetachFromParent();

  SceneObject* _owner;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
};

}  // namespace engine
