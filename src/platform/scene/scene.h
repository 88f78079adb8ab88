#pragma once
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: its root objects in order. The engine's survivor scene (build index -1) holds
// the objects that outlive single scene loads.
class Scene {
 public:
  [[nodiscard]] int BuildIndex() const { return _buildIndex; }
  [[nodiscard]] const std::string& Name() const { return _name; }
  [[nodiscard]] const std::string& Path() const { return _path; }
  [[nodiscard]] bool IsLoaded() const { return _loaded; }
  [[nodiscard]] const std::vector<SceneObject*>& RootObjects() const { return _roots; }

 private:
  friend class Engine;
  friend class SceneObject;
  int _buildIndex = -1;
  std::string _name;
  std::string _path;
  bool _loaded = false;
  std::vector<SceneObject*> _roots;
};

}  // namespace engine
