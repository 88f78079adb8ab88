#pragma once
// Scans of an object's components that allocate nothing (GetComponents builds a vector), for
// the per-touch and per-draw walks of the UI. Components whose destruction is pending are skipped.
#include "platform/scene/scene_object.h"

namespace engine::ui {

// The first component of type T for which `accept(T&)` holds, in the order they were added.
template <class T, class Accept>
T* FindComponent(const SceneObject& object, Accept&& accept) {
  for (const auto& c : object.Components())
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get()); t && accept(*t)) return t;
  return nullptr;
}

// The same, from the last added back (the one drawn on top).
template <class T, class Accept>
T* FindComponentFromLast(const SceneObject& object, Accept&& accept) {
  const auto& all = object.Components();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (!(*it)->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(it->get()); t && accept(*t)) return t;
  return nullptr;
}

}  // namespace engine::ui
