// Bad content that the game can reach stops it at start, whatever the file: the game binary on a
// copy of the content with one file changed exits 2 within seconds, with a line naming that file.
// The level not played first, unit templates and configurations are read only later in a run, so
// each must be checked at start-up to be named at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/shell.h"
#include "support/temp_assets.h"

namespace {

using nlohmann::json;
using testsupport::ReadFile;

struct Mutation {
  const char* name;
  const char* file;
  std::function<std::string(const std::string&)> change;  // the file's text -> the changed text
};

std::string Truncated(const std::string& text) { return text.substr(0, text.size() / 2); }

std::function<std::string(const std::string&)> Set(std::string pointer, json value) {
  return [pointer, value](const std::string& text) {
    json document = json::parse(text);
    EXPECT_TRUE(document.contains(json::json_pointer(pointer))) << pointer;
    document[json::json_pointer(pointer)] = value;
    return document.dump(1);
  };
}

// The first number of the file written as `replacement` (for values JSON itself cannot hold).
std::function<std::string(const std::string&)> FirstNumberAs(std::string replacement) {
  return [replacement](const std::string& text) {
    const std::size_t colon = text.find_first_of("0123456789", text.find(':'));
    std::size_t end = colon;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    return text.substr(0, colon) + replacement + text.substr(end);
  };
}

// The first asset reference in the file pointed at a file that does not exist.
std::string Dangling(const std::string& text) {
  std::size_t at = text.find("\"asset\"");
  EXPECT_NE(at, std::string::npos);
  const std::size_t open = text.find('"', text.find(':', at) + 1);
  const std::size_t close = text.find('"', open + 1);
  return text.substr(0, open + 1) + "materials/no_such_material.json" + text.substr(close);
}

TEST(ContentMutationBinary, EveryKindOfFaultInAReachableFileExitsTwoNamingIt) {
  const std::vector<Mutation> mutations = {
      {"the second level, truncated", "levels/level_02.json", Truncated},
      {"the second level, a dangling reference", "levels/level_02.json", Dangling},
      {"the level list, a path out of the content", "config/levels/levels_collection.json",
       Set("/Levels/1", "../outside.json")},
      {"the level list, a missing level", "config/levels/levels_collection.json", Set("/Levels/1", "levels/none.json")},
      {"the zones' configuration, a wrong type", "config/interactive_zones_config.json",
       Set("/interactionParameters", 5)},
      {"the navigation configuration, a wrong type", "config/navigation/player_navigation.json",
       Set("/stoppingDistance", "far")},
      {"the gold unit template, truncated", "templates/resources/gold.json", Truncated},
      {"the money unit template, a wrong type", "templates/resources/money.json", FirstNumberAs("\"x\"")},
      {"the camp's configuration, a number beyond a double", "config/camps_config.json", FirstNumberAs("1e400")},
      {"the camp's configuration, a missing field", "config/camps_config.json",
       [](const std::string& text) {
         json document = json::parse(text);
         document.erase("BaseHealth");
         return document.dump(1);
       }},
      {"a material, truncated", "materials/marker.json", Truncated},
      {"the game scene, a number beyond a double", "scenes/game.json", FirstNumberAs("1e400")},
  };
  for (const Mutation& m : mutations) {
    SCOPED_TRACE(m.name);
    testsupport::TempAssets copy;
    const std::filesystem::path root = copy.Root() / "assets";
    std::filesystem::copy(MURKHOLD_ASSETS_DIR, root, std::filesystem::copy_options::recursive);
    const std::filesystem::path file = root / m.file;
    const std::string changed = m.change(ReadFile(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
    const testsupport::ShellResult r =
        testsupport::Shell("timeout 20 " + std::string(MURKHOLD_BINARY) + " --headless --seconds 30 --assets " +
                           root.string() + " --save-dir " + (copy.Root() / "save").string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find(std::filesystem::path(m.file).filename().string()), std::string::npos)
        << "no line names " << m.file << ":\n"
        << r.output;
  }
}

}  // namespace
