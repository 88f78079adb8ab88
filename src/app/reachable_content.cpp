/*
 * Walks the game's content outward from the build scenes and checks each document it meets.
 * Checking a scene leaves the assets it names loaded in the database; the loop then sweeps the
 * loaded assets, and what one pass brings in the next one picks up, until a pass meets no new
 * path.
 */
#include "app/reachable_content.h"

#include <set>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/asset_database.h"
#include "platform/content/content_error.h"
#include "platform/content/object_builder.h"
#include "platform/scene/engine.h"
#include "screens/levels/levels_collection.h"

namespace mh::app {

void CheckReachableContent(engine::Engine& engine) {
  engine::content::AssetDatabase& assets = engine.Assets();
  engine.ReadBuildSettings();
  for (int i = 0; i < engine.SceneCountInBuildSettings(); ++i) {
    const std::string& scene = engine.ScenePathInBuildSettings(i);
    engine::content::CheckObjects(engine, assets.ReadJson(scene), scene);
  }
  // Levels are streamed by address later, so they are read here only to be checked.
  std::vector<std::string> levels;
  std::set<std::string> checked;
  for (bool found = true; found;) {
    found = false;
    for (const engine::content::Asset* asset : assets.Loaded()) {
      // A path already in the set is skipped, so assets that name each other cannot keep the loop
      // going.
      if (!checked.insert(asset->Path()).second) continue;
      found = true;
      if (const auto* templ = dynamic_cast<const engine::content::Template*>(asset)) {
        engine::content::CheckObjects(engine, templ->Document(), templ->Path());
      } else if (const auto* list = dynamic_cast<const LevelsCollection*>(asset)) {
        for (std::size_t i = 0; i < list->Levels.size(); ++i) {
          const std::string& level = list->Levels[i];
          // An address that names no level file is the list's fault; a fault inside the level, the level's.
          std::string fault = engine::content::AssetDatabase::PathFault(level);
          // Existence is asked only of a well-formed address, so a path fault keeps its own
          // message.
          if (fault.empty() && !assets.Exists(level)) fault = "no level file";
          if (!fault.empty())
            throw engine::content::ContentError(list->Path(), "/Levels/" + std::to_string(i), fault + ": \"" + level + "\"");
          (void)assets.Load<engine::content::Template>(level);
          levels.push_back(level);
        }
      }
    }
  }
  // Levels stay loaded until the sweep ends, because their own documents are checked from the
  // loaded list.
  for (const std::string& level : levels) assets.Unload(level);
}

}  // namespace mh::app
