/*
 * Filters, stamps and delivers log messages through one process-wide State. Write checks the
 * level, asks the clock for the time and calls the sink; ScopedLogCapture swaps that sink for one
 * that collects messages, then puts the old one back.
 */
#include "platform/log/log.h"

#include <cstdio>

namespace engine::log {
namespace {

void StderrSink(const Message& message) {
  static const Markup markup = StderrWantsColour() ? Markup::Ansi : Markup::Plain;
  std::string line = Format(message, markup);
  std::fprintf(stderr, "%s\n", line.c_str());
}

struct State {
  Level min = Level::Info;
  Sink sink = StderrSink;
  Clock clock;
};

// Built on first use, so logging works even from the constructors of other static objects.
State& Global() {
  static State state;
  return state;
}

}  // namespace

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "?";
}

void Write(Level level, std::string_view text) {
  State& state = Global();
  // The level is tested before the sink is called, so a ScopedLogCapture also misses debug
  // messages at the default level.
  if (level < state.min) return;
  Message message{level, state.clock ? state.clock() : 0.0, std::string(text)};
  state.sink(message);
}

void SetMinLevel(Level level) { Global().min = level; }

Sink SetSink(Sink sink) {
  Sink previous = std::move(Global().sink);
  Global().sink = sink ? std::move(sink) : Sink(StderrSink);
  return previous;
}

Clock SetClock(Clock clock) {
  Clock previous = std::move(Global().clock);
  Global().clock = std::move(clock);
  return previous;
}

std::string Format(const Message& message, Markup markup) {
  char stamp[32];
  // A warning at 12.5 seconds starts "[  12.500] warning: ".
  std::snprintf(stamp, sizeof stamp, "[%8.3f] ", message.time);
  std::string line = stamp;
  line += LevelName(message.level);
  line += ": ";
  line += RenderMarkup(message.text, markup);
  return line;
}

ScopedLogCapture::ScopedLogCapture(bool forward) {
  // SetSink is the only way to read the current sink, so an empty one goes in briefly to get it
  // out.
  _previous = SetSink(nullptr);
  Sink previous = _previous;
  SetSink([this, forward, previous](const Message& message) {
    _messages.push_back(message);
    if (forward && previous) previous(message);
  });
}

// Captures must end in the reverse order of their creation, or an older sink replaces a live one.
ScopedLogCapture::~ScopedLogCapture() { SetSink(_previous); }

bool ScopedLogCapture::Contains(std::string_view fragment, Level level) const {
  for (const Message& m : _messages)
    if (m.level == level && m.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool ScopedLogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int ScopedLogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const Message& m : _messages)
    if (m.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine::log
