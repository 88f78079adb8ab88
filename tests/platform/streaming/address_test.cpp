// Streamed addresses: the ".json" that may be left out, the normal form that makes spellings of
// one file one address, and the addresses that are refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/streaming/address.h"

namespace engine::streaming {
namespace {

// Two tables of spellings go through ResolveAddress, which reports through its return value. An
// accepted address has Ok() true and a normalised path. A refused one has Ok() false, an empty
// path and an error containing a fixed phrase.
TEST(ResolveAddress, GivesTheNormalFormOfTheFile) {
  struct Case {
    const char* address;
    const char* path;
  };
  // The extension is added only where there is none: "levels/level_01" gains ".json", while
  // "levels/notes.txt" keeps its own.
  const Case cases[] = {
      {"levels/level_01.json", "levels/level_01.json"},   {"levels/level_01", "levels/level_01.json"},
      {"./levels/level_01.json", "levels/level_01.json"}, {"levels//sub/./level_01", "levels/sub/level_01.json"},
      {"levels/notes.txt", "levels/notes.txt"},           {"level", "level.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ResolvedAddress resolved = ResolveAddress(c.address);
    EXPECT_TRUE(resolved.Ok()) << resolved.error;
    EXPECT_EQ(resolved.path, c.path);
  }
}

TEST(ResolveAddress, RefusesAddressesOutsideTheAssetsFolder) {
  struct Case {
    const char* address;
    const char* fragment;
  };
  // A step up is refused for itself, not for where it ends: "levels/../level_01.json" would still
  // land inside the folder, yet it is turned down like "../level_01.json".
  const Case cases[] = {
      {"", "empty"},
      {"/levels/level_01.json", "relative"},
      {"../level_01.json", "may not leave"},
      {"levels/../../level_01.json", "may not leave"},
      {"levels/../level_01.json", "may not leave"},
      {"levels/", "names no file"},
      {".", "names no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ResolvedAddress resolved = ResolveAddress(c.address);
    EXPECT_FALSE(resolved.Ok());
    EXPECT_EQ(resolved.path, "");
    EXPECT_NE(resolved.error.find(c.fragment), std::string::npos) << resolved.error;
  }
}

}  // namespace
}  // namespace engine::streaming
