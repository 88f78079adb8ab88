#pragma once
// Builds scene objects from a scene or template file:
//   {"objects": [{"id", "name", "parent", "active", "keepOnLoad", "position", "rotation" (Euler
//   degrees), "scale" (number or [x,y,z]), "components": [{"type": Name, ...fields}]}]}
// - All objects are created and all fields read before any engine event: Awake and OnEnable run
//   once the whole file stands, in file order.
// - A copy of one object (with its children) is built from the same data; references inside the
//   copied part point at the copies, references outside it at the original instance's objects.
// - On bad content nothing is left behind: the objects built so far are destroyed.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/scene_fwd.h"

namespace engine::content {

struct InstanceSource {
  std::shared_ptr<const nlohmann::json> document;
  std::string file;
  std::unordered_map<std::string, Ref<SceneObject>> objects;
  std::shared_ptr<InstanceSource> original;  // the instance a partial copy was taken from
};

// Builds every object of the document (or only `subtreeRoot` and its descendants) into `scene`,
// under `parent`; returns the roots built, in file order.
std::vector<SceneObject*> BuildObjects(Engine& engine, std::shared_ptr<const nlohmann::json> document,
                                       const std::string& file, Scene* scene, Transform* parent,
                                       const std::string* subtreeRoot = nullptr,
                                       std::shared_ptr<InstanceSource> original = nullptr);

// Reads every object and component of the file and resolves its references (loading the assets
// they name) as building it would, then destroys what it made before any of it wakes: the file is
// known to build, and none of its events ran. Throws ContentError as building does.
void CheckObjects(Engine& engine, std::shared_ptr<const nlohmann::json> document, const std::string& file);

}  // namespace engine::content
