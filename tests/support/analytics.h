#pragma once
// The analytics events a run of the game binary handed to the publisher: the save folder's
// analytics.jsonl, one JSON object per line.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

// The {"event", "data"} lines, in order, their keys as written; only those named `name` when it is
// given.
inline std::vector<nlohmann::ordered_json> AnalyticsEvents(const std::filesystem::path& saveDir,
                                                           const std::string& name = "") {
  std::vector<nlohmann::ordered_json> events;
  std::ifstream in(saveDir / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    const nlohmann::ordered_json entry = nlohmann::ordered_json::parse(line, nullptr, false);
    if (!entry.is_object() || !entry.contains("event")) continue;
    if (name.empty() || entry["event"] == name) events.push_back(entry);
  }
  return events;
}

}  // namespace testsupport
