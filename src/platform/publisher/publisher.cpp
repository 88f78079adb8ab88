/*
 * Turns each analytics call into a JSON object, dumps it as one line and passes it through
 * Publisher::Write to the sink. Level handles write through a pointer to their publisher, so they
 * must not outlive it.
 */
#include "platform/publisher/publisher.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace engine::publisher {
namespace {

nlohmann::ordered_json ToJson(const EventData& data) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // A key added twice keeps its first place but takes the last value: a=1, b=2, a=3 gives
  // {"a":3,"b":2}.
  for (const auto& [key, value] : data.entries)
    std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
  return out;
}

std::string Progression(const char* step, int level) {
  nlohmann::ordered_json line;
  line["progression"] = step;
  line["level"] = level;
  return line.dump();
}

}  // namespace

void LevelHandle::ProgressionStart() { _publisher->Write(Progression("start", _level)); }
void LevelHandle::ProgressionComplete() { _publisher->Write(Progression("complete", _level)); }
void LevelHandle::ProgressionFailed() { _publisher->Write(Progression("fail", _level)); }

void Publisher::CustomEvent(std::string_view name, const EventData& data) {
  nlohmann::ordered_json line;
  line["event"] = std::string(name);
  line["data"] = ToJson(data);
  Write(line.dump());
}

LevelHandle& Publisher::Level(int level) {
  auto& slot = _levels[level];
  if (!slot) slot = std::make_unique<LevelHandle>(*this, level);
  return *slot;
}

void Publisher::RewardedOpportunity(std::string_view placement) {
  nlohmann::ordered_json line;
  line["rewardedOpportunity"] = std::string(placement);
  Write(line.dump());
}

void Publisher::AttributionEvent(std::string_view name, const std::map<std::string, std::string>& data) {
  nlohmann::ordered_json line;
  line["attribution"] = std::string(name);
  line["data"] = data;
  Write(line.dump());
}

void Publisher::Write(const std::string& line) {
  if (!_sink) return;
  // The sink is called first, so lines are still tried after a failure; only the log message is
  // held back, until SetSink resets the flag.
  if (_sink(line) || _failureReported) return;
  _failureReported = true;
  log::Error("Publisher: an analytics line could not be written; later ones may be lost too");
}

Sink JsonLinesFile(const std::string& path) {
  // std::function needs a copyable callable and a stream is not copyable, so copies of the sink
  // share this one.
  auto file = std::make_shared<std::ofstream>();
  return [file, path](std::string_view line) {
    if (!file->is_open()) {
      std::error_code error;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
      file->open(path, std::ios::app | std::ios::binary);
      // The file stays closed after a failed open, so the next line tries again.
      if (!*file) return false;
    }
    *file << line << '\n';
    // Flushing before the check lets a write error count against this line.
    file->flush();
    return static_cast<bool>(*file);
  };
}

}  // namespace engine::publisher
