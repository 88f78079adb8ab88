#pragma once
// A throw-away assets folder for tests: files are written under a fresh temporary directory that
// is removed when the object goes.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace testsupport {

class TempAssets {
 public:
  TempAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "murkhold-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _root = pattern;
  }
  ~TempAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(_root, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::path file = _root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // Build settings listing `count` scenes named scenes/s<i>.json, each written empty unless it exists.
  void WriteScenes(int count) const {
    std::string list;
    for (int i = 0; i < count; ++i) {
      std::string path = "scenes/s" + std::to_string(i) + ".json";
      if (!std::filesystem::exists(_root / path)) Write(path, R"({"objects": []})");
      list += (i ? ", \"" : "\"") + path + "\"";
    }
    Write("build_settings.json", "{\"scenes\": [" + list + "], \"fixedDeltaTime\": 0.02}");
  }
  [[nodiscard]] const std::filesystem::path& Root() const { return _root; }

 private:
  std::filesystem::path _root;
};

}  // namespace testsupport
