#pragma once
// What a reader needs while one file is being read: the asset database, the objects of the file
// by id, and the references to them that wait for the end of the file.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/scene_fwd.h"

namespace engine::content {

class AssetDatabase;
class ContentRegistry;

class LoadContext {
 public:
  LoadContext(AssetDatabase& assets, const ContentRegistry& registry) : _assets(assets), _registry(registry) {}

  [[nodiscard]] AssetDatabase& Assets() const { return _assets; }
  [[nodiscard]] const ContentRegistry& Registry() const { return _registry; }

  // Objects of the file being read, by id; `fallback` answers ids the file does not define
  // (a copy of part of an instance refers to the rest of the original).
  std::unordered_map<std::string, SceneObject*> objects;
  std::function<SceneObject*(const std::string&)> fallback;

  struct Pending {
    std::string file;
    std::string path;
    std::string target;  // "id" or "id/Type"
    std::string expected;
    std::function<bool(Object*)> assign;
  };
  void Defer(Pending pending) { _pending.push_back(std::move(pending)); }
  [[nodiscard]] bool AcceptsObjectRefs() const { return _acceptsObjectRefs; }
  void SetAcceptsObjectRefs(bool accepts) { _acceptsObjectRefs = accepts; }
  // Resolves every deferred reference; throws ContentError for a missing or ill-typed target.
  void ResolvePending();

 private:
  AssetDatabase& _assets;
  const ContentRegistry& _registry;
  std::vector<Pending> _pending;
  bool _acceptsObjectRefs = false;
};

}  // namespace engine::content
