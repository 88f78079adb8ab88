/*
 * Turns the "objects" array of a parsed document into scene objects in several passes over the
 * same entries. Ids and parents are gathered first to pick the entries; then the objects are
 * created, placed and parented, given their components, and last their deferred references are
 * resolved. Each pass needs the one before to have finished for every chosen entry, so an object
 * may name a parent or a target that stands later in the file. Building and checking share this
 * path and part only once the references are resolved.
 */
#include "platform/content/object_builder.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/content/content_error.h"
#include "platform/content/field_reader.h"
#include "platform/content/load_context.h"
#include "platform/scene/engine.h"

namespace engine {

// Forwards to the engine for the first and the last step of an object's way through Build: its
// creation and its waking.
struct ObjectFactoryAccess {
  static SceneObject& NewObject(Engine& engine, std::string name, Scene* scene) {
    return engine.NewObject(std::move(name), scene);
  }
  static void GoLive(Engine& engine, SceneObject& object) { engine.GoLive(object); }
};

}  // namespace engine

namespace engine::content {

using nlohmann::json;

namespace {

// `node` points into the document, which Build's shared pointer keeps alive. `object` stays null
// for an entry outside the requested subtree.
struct Entry {
  const json* node;
  std::string id;
  std::string path;
  SceneObject* object = nullptr;
};

// A parent that is absent or not a string gives an empty id, which ends the climb in inSubtree.
std::string ParentIdOf(const json& node) {
  auto it = node.find("parent");
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

namespace {

// Builds the file's objects; live, they then wake as a loaded file's do; otherwise (a check) they
// are destroyed unwoken, so no event of theirs ever runs.
std::vector<SceneObject*> Build(Engine& engine, std::shared_ptr<const json> document, const std::string& file,
                                Scene* scene, Transform* parent, const std::string* subtreeRoot,
                                std::shared_ptr<InstanceSource> original, bool live) {
  const json& root = *document;
  if (!root.is_object()) throw ContentError(file, "", "expected a JSON object");
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "objects") throw ContentError(file, "/" + it.key(), "unknown field");
  const json& list = root.at("objects");
  if (!list.is_array()) throw ContentError(file, "/objects", "expected an array of objects");

  // Ids and parents first, to pick the objects to build.
  std::vector<Entry> all;
  // Holds positions in `all`, not pointers, because `all` may reallocate while it grows.
  std::unordered_map<std::string, std::size_t> byId;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& node = list[i];
    std::string path = "/objects/" + std::to_string(i);
    if (!node.is_object()) throw ContentError(file, path, "expected a JSON object");
    std::string id;
    if (auto it = node.find("id"); it != node.end()) {
      if (!it->is_string()) throw ContentError(file, path + "/id", "expected a string");
      id = it->get<std::string>();
    } else if (auto n = node.find("name"); n != node.end() && n->is_string()) {
      id = n->get<std::string>();
    } else {
      // The third object, with neither id nor name, becomes "#2". Such fallback ids share one
      // namespace with the written ones, so two unnamed-id objects with the same name are refused
      // as duplicates.
      id = "#" + std::to_string(i);
    }
    if (byId.count(id)) throw ContentError(file, path + "/id", "duplicate object id \"" + id + "\"");
    byId[id] = all.size();
    all.push_back({&node, id, path});
  }
  // Climbs from the entry through its parents until it meets the subtree root. With C under B
  // under A and root A, C passes by way of B. An unknown parent or the top of the tree ends the
  // climb with false, and `seen` stops it when parents form a loop.
  auto inSubtree = [&](const Entry& e) {
    if (!subtreeRoot) return true;
    std::set<std::string> seen;
    for (std::string id = e.id; !id.empty() && seen.insert(id).second;) {
      if (id == *subtreeRoot) return true;
      auto it = byId.find(id);
      if (it == byId.end()) return false;
      id = ParentIdOf(*all[it->second].node);
    }
    return false;
  };

  // One record is shared by all objects of this build. Its `objects` are weak references, so it
  // can tell later that one of them has been destroyed.
  auto source = std::make_shared<InstanceSource>();
  source->document = document;
  source->file = file;
  source->original = original;

  std::vector<SceneObject*> built;
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> survivors;
  LoadContext context(engine.Assets(), engine.Registry());
  context.SetAcceptsObjectRefs(true);
  if (original) {
    // Searches the nearest original first, then the instance that one was copied from, and so on.
    // The first record that knows the id decides, even if its object is gone and the answer is
    // null. Capturing `original` by value keeps the chain alive.
    context.fallback = [original](const std::string& id) -> SceneObject* {
      for (InstanceSource* s = original.get(); s; s = s->original.get())
        if (auto it = s->objects.find(id); it != s->objects.end()) return it->second.Get();
      return nullptr;
    };
  }
  try {
    std::vector<Entry*> chosen;
    // Pointers into `all` are stable from here on, since nothing is added to it any more.
    for (Entry& e : all)
      if (inSubtree(e)) chosen.push_back(&e);
    if (subtreeRoot && chosen.empty())
      throw ContentError(file, "/objects", "no object with id \"" + *subtreeRoot + "\"");

    for (Entry* e : chosen) {
      const json& node = *e->node;
      std::string name = e->id;
      if (auto n = node.find("name"); n != node.end()) {
        if (!n->is_string()) throw ContentError(file, e->path + "/name", "expected a string");
        name = n->get<std::string>();
      }
      SceneObject& object = ObjectFactoryAccess::NewObject(engine, name, scene);
      built.push_back(&object);
      e->object = &object;
      context.objects[e->id] = &object;
      source->objects[e->id] = &object;
      object.SetSource(source, e->id);
    }
    for (Entry* e : chosen) {
      const json& node = *e->node;
      SceneObject& object = *e->object;
      FieldReader reader(node, file, e->path, &context);
      reader.Skip("id");
      reader.Skip("name");
      reader.Skip("components");
      std::string parentId;
      reader.String("parent", parentId);
      bool active = true, keep = false;
      reader.Bool("active", active);
      reader.Bool("keepOnLoad", keep);
      if (auto layer = node.find("layer"); layer != node.end()) {
        reader.Skip("layer");
        // A layer that is not a string takes -1 and so ends in the same error as a negative index.
        int index = layer->is_string() ? engine.LayerIndex(layer->get<std::string>()) : -1;
        if (index < 0) throw ContentError(file, e->path + "/layer", "expected a layer name of the build settings");
        object.SetLayer(index);
      }
      Vec3 euler;
      Transform& t = object.GetTransform();
      // Starts from the transform's current value, which an absent field leaves as it is.
      Vec3 position = t.LocalPosition();
      reader.Vector3("position", position);
      t.SetLocalPosition(position);
      reader.Vector3("rotation", euler);
      t.SetLocalRotation(Quat::Euler(euler));
      // A single number scales all axes: 2 gives {2, 2, 2}. Skip marks the field as read, or
      // Finish would refuse it.
      if (auto s = node.find("scale"); s != node.end() && s->is_number()) {
        reader.Skip("scale");
        float k = s->get<float>();
        t.SetLocalScale({k, k, k});
      } else {
        Vec3 scale = t.LocalScale();
        reader.Vector3("scale", scale);
        t.SetLocalScale(scale);
      }
      reader.Finish();
      object.SetActive(active);

      // When only B is copied and its parent A is not, A is known to `byId` but has no object in
      // `context`, so B goes under `parent` and counts as a root. The subtree root takes that
      // branch in any case. An id missing from `byId` too is an error.
      bool parentBuilt = !parentId.empty() && context.objects.count(parentId);
      if (!parentId.empty() && !byId.count(parentId))
        throw ContentError(file, e->path + "/parent", "no object with id \"" + parentId + "\"");
      if (parentBuilt && !(subtreeRoot && e->id == *subtreeRoot)) {
        t.SetParent(&context.objects[parentId]->GetTransform(), false);
      } else {
        if (parent)
          t.SetParent(parent, false);
        else
          t.SetParent(nullptr, false);
        roots.push_back(&object);
        // Only roots can survive a scene load; on a child the flag is read but has no effect.
        if (keep) survivors.push_back(&object);
      }
    }
    for (Entry* e : chosen) {
      auto components = e->node->find("components");
      if (components == e->node->end()) continue;
      std::string listPath = e->path + "/components";
      if (!components->is_array()) throw ContentError(file, listPath, "expected an array of components");
      for (std::size_t i = 0; i < components->size(); ++i) {
        const json& c = (*components)[i];
        std::string path = listPath + "/" + std::to_string(i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw ContentError(file, path + "/type", "expected the component's type name");
        std::string type = c["type"].get<std::string>();
        // Null also for a name registered as an asset, as only the component table is searched.
        std::unique_ptr<Component> component = engine.Registry().CreateComponent(type);
        if (!component) throw ContentError(file, path + "/type", "unknown component type \"" + type + "\"");
        Component& added = e->object->AddComponent(std::move(component));
        FieldReader reader(c, file, path, &context);
        reader.Skip("type");
        added.ReadFields(reader);
        reader.Finish();
      }
    }
    // Must follow the component pass, since a reference may target a component added later in the
    // file.
    context.ResolvePending();
  } catch (...) {
    // Held weakly, so that an object already gone when its turn comes is skipped. The newest are
    // destroyed first.
    std::vector<Ref<SceneObject>> refs(built.begin(), built.end());
    for (auto it = refs.rbegin(); it != refs.rend(); ++it)
      if (SceneObject* object = it->Get()) engine.DestroyImmediate(*object);
    throw;
  }
  if (!live) {
    for (auto it = built.rbegin(); it != built.rend(); ++it) engine.DestroyImmediate(**it);
    return {};
  }
  // Comes before the first GoLive, while the plain pointers in `survivors` are still good.
  for (SceneObject* object : survivors) engine.DontDestroyOnLoad(*object);
  // An Awake may destroy objects of the file that have not woken yet: hold them weakly.
  std::vector<Ref<SceneObject>> toWake(built.begin(), built.end());
  std::vector<Ref<SceneObject>> builtRoots(roots.begin(), roots.end());
  for (const auto& ref : toWake)
    if (SceneObject* object = ref.Get()) ObjectFactoryAccess::GoLive(engine, *object);
  // Rebuilt from the weak references, so a root destroyed during waking is left out of the result.
  roots.clear();
  for (const auto& ref : builtRoots)
    if (SceneObject* object = ref.Get()) roots.push_back(object);
  return roots;
}

}  // namespace

std::vector<SceneObject*> BuildObjects(Engine& engine, std::shared_ptr<const json> document, const std::string& file,
                                       Scene* scene, Transform* parent, const std::string* subtreeRoot,
                                       std::shared_ptr<InstanceSource> original) {
  return Build(engine, std::move(document), file, scene, parent, subtreeRoot, std::move(original), true);
}

void CheckObjects(Engine& engine, std::shared_ptr<const json> document, const std::string& file) {
  // Build destroys its objects, on failure too, before this local scene goes out of scope.
  Scene scratch;
  Build(engine, std::move(document), file, &scratch, nullptr, nullptr, nullptr, false);
}

}  // namespace engine::content
