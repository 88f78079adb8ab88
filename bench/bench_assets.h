#pragma once
// A throw-away content folder holding only the build settings a benchmark's engine needs; removed
// when the benchmark ends.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace bench {

class Assets {
 public:
  explicit Assets(const std::string& buildSettings) {
    std::string pattern = (std::filesystem::temp_directory_path() / "murkhold-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    std::ofstream(root / "build_settings.json") << buildSettings;
  }
  ~Assets() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  std::filesystem::path root;
};

}  // namespace bench
