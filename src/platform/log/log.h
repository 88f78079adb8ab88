#pragma once
// Logging with levels. Messages are kept exactly as given: the game's texts carry their own
// module prefixes and rich-text colour tags ("<color=darkblue>Corlith:</color> ...").
// - One process-wide sink; the default writes "[time] level: text" to stderr, its colour tags as
//   terminal colours on a terminal and removed elsewhere (log_markup.h).
// - The time shown is whatever the installed clock says (the engine installs its unscaled time).
// - Tests capture messages with a ScopedLogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log_markup.h"

namespace engine::log {

enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3 };

[[nodiscard]] std::string_view LevelName(Level level);

struct Message {
  Level level;
  double time;
  std::string text;
};

using Sink = std::function<void(const Message&)>;
using Clock = std::function<double()>;

void Write(Level level, std::string_view text);
inline void Debug(std::string_view text) { Write(Level::Debug, text); }
inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warning(std::string_view text) { Write(Level::Warning, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

// Messages below this level are dropped (default Info).
void SetMinLevel(Level level);
// Replaces the sink; an empty sink restores the stderr one. Returns the previous sink.
Sink SetSink(Sink sink);
// Replaces the clock; an empty clock shows time 0. Returns the previous clock.
Clock SetClock(Clock clock);

// Formats a message as the stderr sink prints it, its colour tags rendered by `markup`.
[[nodiscard]] std::string Format(const Message& message, Markup markup = Markup::Plain);

// Collects every message written while it lives (and still passes them on to the previous sink
// when `forward` is set).
class ScopedLogCapture {
 public:
  explicit ScopedLogCapture(bool forward = false);
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  [[nodiscard]] const std::vector<Message>& Messages() const { return _messages; }
  [[nodiscard]] bool Contains(std::string_view fragment, Level level) const;
  [[nodiscard]] bool Contains(std::string_view fragment) const;
  [[nodiscard]] int Count(std::string_view fragment) const;

 private:
  std::vector<Message> _messages;
  Sink _previous;
};

}  // namespace engine::log
