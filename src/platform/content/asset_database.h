#pragma once
// Content files under the assets folder, by path relative to it ("config/game.json").
// - Each path is parsed once; each asset path gives one shared instance for the whole run (paths
//   are compared in their normal form: "./a.json" and "a.json" are one asset).
// - A file holding "objects" is a template (scene objects to copy); any other holds one typed
//   asset ({"type": "GameConfig", ...fields}).
// - Paths are confined to the assets folder: absolute paths and ".." are refused.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/content_error.h"
#include "platform/core/type_name.h"

namespace engine::content {

class ContentRegistry;

// Scene objects stored in a file, instantiated as copies.
class Template : public Asset {
 public:
  [[nodiscard]] const std::shared_ptr<const nlohmann::json>& Document() const { return _document; }

 private:
  friend class AssetDatabase;
  std::shared_ptr<const nlohmann::json> _document;
};

class AssetDatabase {
 public:
  AssetDatabase(std::filesystem::path root, const ContentRegistry& registry);
  ~AssetDatabase();

  [[nodiscard]] const std::filesystem::path& Root() const { return _root; }
  // The parsed file; throws ContentError when it is missing or not JSON.
  [[nodiscard]] std::shared_ptr<const nlohmann::json> ReadJson(const std::string& path);
  // The parsed file from text the caller read itself (streaming reads in pieces over frames);
  // kept as ReadJson keeps it. A file already parsed keeps its document and `text` is ignored.
  // Throws ContentError when the text is not JSON.
  [[nodiscard]] std::shared_ptr<const nlohmann::json> ParseJson(const std::string& path, const std::string& text);
  [[nodiscard]] bool Exists(const std::string& path) const;
  // Why `path` cannot name a file under the assets folder (empty, absolute, or leaving it), or
  // empty when it can.
  [[nodiscard]] static std::string PathFault(const std::string& path);
  // The shared instance of the asset or template at `path`; throws ContentError on bad content.
  Asset& Load(const std::string& path);
  template <class T>
  T& Load(const std::string& path);
  // The instances loaded so far, in path order.
  [[nodiscard]] std::vector<const Asset*> Loaded() const;
  // Every asset file under a folder, in path order.
  [[nodiscard]] std::vector<std::string> ListFolder(const std::string& folder) const;
  // Forgets every loaded instance and parsed file (a new run).
  void Clear();
  // Forgets the shared instance and parsed file at `path` (true if there was either): the next
  // Load reads the file again and makes a new instance. References to the forgotten instance must
  // not be kept (a Ref turns null, a plain pointer dangles); streaming unloads only templates.
  bool Unload(const std::string& path);

 private:
  [[nodiscard]] std::filesystem::path Resolve(const std::string& path) const;

  std::filesystem::path _root;
  const ContentRegistry& _registry;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> _documents;
  std::map<std::string, std::unique_ptr<Asset>> _assets;
};

std::string DescribeType(const Object& object);

template <class T>
T& AssetDatabase::Load(const std::string& path) {
  Asset& asset = Load(path);
  T* typed = dynamic_cast<T*>(&asset);
  if (!typed)
    throw ContentError(
        path, "",
        "expected a " + std::string(ShortTypeName(DemangledName(typeid(T).name()))) + ", found " + DescribeType(asset));
  return *typed;
}

}  // namespace engine::content
