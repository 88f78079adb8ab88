/*
 * Turns paths under the assets folder into parsed JSON documents and shared asset instances,
 * caching both by normalized path. Load checks the path, gets the document through ReadJson,
 * creates a template or a registered asset type, and stores the instance before filling it through
 * a FieldReader. Reading a field may call Load again for another asset, so the cache has to hold
 * up under recursion.
 */
#include "platform/content/asset_database.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/content_error.h"
#include "platform/content/field_reader.h"
#include "platform/content/load_context.h"
#include "platform/content/registry.h"
#include "platform/core/type_name.h"

namespace engine::content {

using nlohmann::json;

std::string DescribeType(const Object& object) {
  // typeid on a reference to a polymorphic object gives its actual class, so an asset held as
  // Asset& is named by its derived type.
  return std::string(ShortTypeName(DemangledName(typeid(object).name())));
}

AssetDatabase::AssetDatabase(std::filesystem::path root, const ContentRegistry& registry)
    : _root(std::move(root)), _registry(registry) {}

AssetDatabase::~AssetDatabase() = default;

std::string AssetDatabase::PathFault(const std::string& path) {
  std::filesystem::path relative(path);
  if (path.empty() || relative.is_absolute()) return "asset paths are relative to the assets folder";
  // Compares whole path parts: "a..b.json" passes, while "config/../a.json" is refused even though
  // it would end up inside the folder.
  for (const auto& part : relative)
    if (part == "..") return "asset paths may not leave the assets folder";
  return {};
}

std::filesystem::path AssetDatabase::Resolve(const std::string& path) const {
  if (std::string fault = PathFault(path); !fault.empty()) throw ContentError(path, "", fault);
  return _root / std::filesystem::path(path);
}

bool AssetDatabase::Exists(const std::string& path) const {
  try {
    // A folder does not count as an asset file, and a refused path answers false instead of
    // throwing.
    return std::filesystem::is_regular_file(Resolve(path));
  } catch (const ContentError&) {
    return false;
  }
}

namespace {
// The key of a path once it is known to stay inside the assets folder.
std::string NormalForm(const std::string& path) {
  // Purely textual, so the file need not exist: "config/./game.json" and "config//game.json" both
  // become "config/game.json".
  return std::filesystem::path(path).lexically_normal().generic_string();
}
}  // namespace

std::shared_ptr<const json> AssetDatabase::ReadJson(const std::string& requested) {
  std::filesystem::path file = Resolve(requested);
  const std::string path = NormalForm(requested);
  auto cached = _documents.find(path);
  if (cached != _documents.end()) return cached->second;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(path, "", "cannot read the file (under " + _root.string() + ")");
  std::stringstream text;
  text << in.rdbuf();
  return ParseJson(path, text.str());
}

std::shared_ptr<const json> AssetDatabase::ParseJson(const std::string& requested, const std::string& text) {
  (void)Resolve(requested);
  const std::string path = NormalForm(requested);
  auto cached = _documents.find(path);
  if (cached != _documents.end()) return cached->second;
  std::shared_ptr<json> document;
  try {
    // The last argument makes a syntax error come back as a discarded value instead of an
    // exception.
    document = std::make_shared<json>(json::parse(text, nullptr, false));
  } catch (const json::exception& error) {
    // Even without exceptions the parser throws for a number no double holds (1e400).
    throw ContentError(path, "", std::string("not valid JSON: ") + error.what());
  }
  if (document->is_discarded()) {
    // Parse again with exceptions on, only to get the position of the fault.
    try {
      json reparsed = json::parse(text);
      (void)reparsed;
    } catch (const json::exception& error) {
      throw ContentError(path, "", std::string("not valid JSON: ") + error.what());
    }
    throw ContentError(path, "", "not valid JSON");
  }
  _documents.emplace(path, document);
  return document;
}

Asset& AssetDatabase::Load(const std::string& requested) {
  (void)Resolve(requested);
  const std::string path = NormalForm(requested);
  auto cached = _assets.find(path);
  if (cached != _assets.end()) return *cached->second;
  // Uses a document already cached by ParseJson, in which case the file is not opened here.
  auto document = ReadJson(path);
  if (!document->is_object()) throw ContentError(path, "", "expected a JSON object");

  std::unique_ptr<Asset> asset;
  if (document->contains("objects")) {
    auto templ = std::make_unique<Template>();
    // The template shares ownership of the document, so the JSON lives as long as either the
    // template or the cache holds it.
    templ->_document = document;
    asset = std::move(templ);
  } else {
    auto type = document->find("type");
    if (type == document->end() || !type->is_string())
      throw ContentError(path, "/type", "expected the asset's type name");
    asset = _registry.CreateAsset(type->get<std::string>());
    if (!asset) throw ContentError(path, "/type", "unknown asset type \"" + type->get<std::string>() + "\"");
  }
  asset->_path = path;
  // The default name, "game" for "config/game.json"; a "name" field read below replaces it.
  asset->_name = std::filesystem::path(path).stem().string();
  // Taken before the pointer is moved into the map. The map owns the asset through a pointer, so
  // nested loads that add entries do not move it.
  Asset& result = *asset;
  // Stored before its fields are read, so assets may refer to each other in a cycle.
  _assets.emplace(path, std::move(asset));
  // A template's fields are not read here: its document is kept as it is for making copies later.
  if (dynamic_cast<Template*>(&result)) return result;

  try {
    LoadContext context(*this, _registry);
    FieldReader reader(*document, path, "", &context);
    // Already used above to create the asset; without this mark Finish would report "type" as an
    // unknown field.
    reader.Skip("type");
    reader.String("name", result._name);
    result.ReadFields(reader);
    // Runs before OnLoaded, so an asset with an unknown field fails without having that hook
    // called.
    reader.Finish();
    result.OnLoaded();
  } catch (const ContentError&) {
    // Drops the half-read instance so that a later Load does not return it. The parsed document
    // stays cached, so a retry sees the same JSON until Unload or Clear forgets it.
    _assets.erase(path);
    throw;
  } catch (const std::exception& error) {
    // A fault that no field check named (a raw conversion of a value) is still this file's.
    _assets.erase(path);
    throw ContentError(path, "", error.what());
  }
  return result;
}

std::vector<const Asset*> AssetDatabase::Loaded() const {
  std::vector<const Asset*> out;
  out.reserve(_assets.size());
  for (const auto& [path, asset] : _assets) out.push_back(asset.get());
  return out;
}

std::vector<std::string> AssetDatabase::ListFolder(const std::string& folder) const {
  std::vector<std::string> out;
  std::filesystem::path dir = Resolve(folder);
  // A missing folder gives an empty list, but a path that Resolve refuses still throws.
  if (!std::filesystem::is_directory(dir)) return out;
  // Goes into subfolders too, and gives paths relative to the root, the form Load takes.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      out.push_back(std::filesystem::relative(entry.path(), _root).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

void AssetDatabase::Clear() {
  _assets.clear();
  _documents.clear();
}

bool AssetDatabase::Unload(const std::string& path) {
  const std::string key = NormalForm(path);
  // Two separate statements so that both erasures run; joined by || in one expression, the
  // document would stay behind whenever an asset was found.
  const bool hadAsset = _assets.erase(key) > 0;
  const bool hadDocument = _documents.erase(key) > 0;
  return hadAsset || hadDocument;
}

// The base reads nothing, so a type that does not override this accepts only "type" and "name";
// Finish rejects the rest.
void Asset::ReadFields(FieldReader&) {}

}  // namespace engine::content
