#include "platform/content/load_context.h"

#include "platform/content/content_error.h"
#include "platform/content/registry.h"
#include "platform/scene/scene_object.h"

namespace engine::content {

void LoadContext::ResolvePending() {
  std::vector<Pending> pending = std::move(_pending);
  _pending.clear();
  for (Pending& p : pending) {
    std::string id = p.target;
    std::string type;
    if (auto slash = id.find('/'); slash != std::string::npos) {
      type = id.substr(slash + 1);
      id = id.substr(0, slash);
    }
    SceneObject* object = nullptr;
    if (auto it = objects.find(id); it != objects.end()) {
      object = it->second;
    } else if (fallback) {
      // A copy refers to the original for the rest of the file, which was checked when the
      // original was read: a miss is an original destroyed since, and the reference is null.
      object = fallback(id);
      if (!object && p.assign(nullptr)) continue;
    }
    if (!object) throw ContentError(p.file, p.path, "no object with id \"" + id + "\" in this file");

    if (!type.empty()) {
      Component* found = nullptr;
      for (const auto& component : object->Components())
        if (_registry.NameOf(*component) == type) {
          found = component.get();
          break;
        }
      if (!found) throw ContentError(p.file, p.path, "object \"" + id + "\" has no " + type + " component");
      if (!p.assign(found)) throw ContentError(p.file, p.path, type + " is not a " + p.expected);
      continue;
    }
    // A plain object reference: the object itself if the field takes scene objects, else the
    // object's first component of the field's type.
    if (p.assign(object)) continue;
    bool assigned = false;
    for (const auto& component : object->Components())
      if (p.assign(component.get())) {
        assigned = true;
        break;
      }
    if (!assigned) throw ContentError(p.file, p.path, "object \"" + id + "\" has no component that is a " + p.expected);
  }
}

}  // namespace engine::content
