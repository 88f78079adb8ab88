#pragma once
// The publisher's services as the game reaches them: analytics custom events with typed key-value
// data, a progression handle per level (start, complete, fail), the rewarded-advertisement
// opportunity notice and attribution events. (engine.Extension<Publisher>())
// - Every call becomes one JSON line handed to the sink the host chose: the save folder's
//   analytics.jsonl on the desktop, the console in a browser, nothing when no sink is set.
//   {"event":NAME,"data":{...}} keeps the keys in the order they were added;
//   {"progression":"start|complete|fail","level":N}; {"rewardedOpportunity":PLACEMENT};
//   {"attribution":NAME,"data":{...}}.
// - A sink that fails (disk full) reports it once in the log; the game goes on.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/scene/scene_fwd.h"

namespace engine::publisher {

using DataValue = std::variant<int, bool, std::string>;

// A custom event's data, in the order the keys were added.
struct EventData {
  std::vector<std::pair<std::string, DataValue>> entries;
  EventData& Add(std::string key, DataValue value) {
    entries.emplace_back(std::move(key), std::move(value));
    return *this;
  }
};

// Where the lines go; returns false when a line could not be written.
using Sink = std::function<bool(std::string_view line)>;

class Publisher;

// The progression of one level, as the publisher's analytics counts it.
class LevelHandle {
 public:
  LevelHandle(Publisher& publisher, int level) : _publisher(&publisher), _level(level) {}
  [[nodiscard]] int Level() const { return _level; }
  void ProgressionStart();
  void ProgressionComplete();
  void ProgressionFailed();

 private:
  Publisher* _publisher;
  int _level;
};

class Publisher {
 public:
  explicit Publisher(Engine&) {}

  void SetSink(Sink sink) {
    _sink = std::move(sink);
    _failureReported = false;
  }
  [[nodiscard]] bool HasSink() const { return static_cast<bool>(_sink); }

  void CustomEvent(std::string_view name, const EventData& data);
  // The handle of a level (one per level number, kept for the run).
  LevelHandle& Level(int level);
  void RewardedOpportunity(std::string_view placement);
  void AttributionEvent(std::string_view name, const std::map<std::string, std::string>& data);

  // Writes one line to the sink; used by the handles.
  void Write(const std::string& line);

 private:
  Sink _sink;
  bool _failureReported = false;
  std::map<int, std::unique_ptr<LevelHandle>> _levels;
};

// A sink that appends lines to a file (created with its folder when missing), flushed per line.
Sink JsonLinesFile(const std::string& path);

}  // namespace engine::publisher
