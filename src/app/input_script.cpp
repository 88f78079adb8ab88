/*
 * Loads scripted pointer events from JSON lines and replays them against simulated time. Parsing
 * checks each non-blank line strictly and throws on the first bad one, then sorts the events by
 * time. Delivery walks that list with a cursor that only moves forward, so an event is handed over
 * once and the caller should pass times that don't decrease.
 */
#include "app/input_script.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/content_error.h"
#include "platform/input/pointer_input.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"

namespace mh::app {

InputScript InputScript::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw engine::content::ContentError(path, "", "cannot read the input script");
  std::stringstream text;
  text << in.rdbuf();
  return FromText(text.str(), path);
}

InputScript InputScript::FromText(const std::string& text, const std::string& name) {
  InputScript script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank lines count too, so the number in an error matches the line in the file.
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string where = "line " + std::to_string(number);
    auto fail = [&](const std::string& message) { throw engine::content::ContentError(name, where, message); };
    // With exceptions off, a syntax error yields a discarded value, which is then reported with
    // the script's name and line.
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_discarded() || !event.is_object()) fail("expected one JSON object");
    for (const char* key : {"t", "x", "y"})
      if (!event.contains(key) || !event[key].is_number()) fail(std::string("expected a number \"") + key + "\"");
    if (!event.contains("type") || !event["type"].is_string()) fail("expected \"type\": down, move or up");
    PointerEvent e;
    e.t = event["t"].get<double>();
    e.x = event["x"].get<float>();
    e.y = event["y"].get<float>();
    std::string type = event["type"].get<std::string>();
    if (type == "down") e.type = PointerEvent::Type::Down;
    else if (type == "move") e.type = PointerEvent::Type::Move;
    else if (type == "up") e.type = PointerEvent::Type::Up;
    else fail("unknown type \"" + type + "\"");
    if (e.t < 0) fail("t must be >= 0");
    // The four required keys are known to be present by now, so any other size means an extra
    // field.
    if (event.size() != 4) fail("unknown field (expected t, type, x, y)");
    script._events.push_back(e);
  }
  // Stable, so events with equal times keep their file order and a down stays ahead of an up
  // written after it.
  std::stable_sort(script._events.begin(), script._events.end(),
                   [](const PointerEvent& a, const PointerEvent& b) { return a.t < b.t; });
  return script;
}

void InputScript::DeliverUntil(engine::Engine& engine, double time) {
  if (_next >= _events.size()) return;
  auto& pointer = engine.Extension<engine::input::PointerInput>();
  engine::ui::Vec2 screen = engine.Extension<engine::ui::UiRoot>().ScreenSize();
  // The small slack absorbs rounding in summed frame times: 0.7 + 0.1 falls just below 0.8 in
  // double, yet an event at 0.8 is still due.
  for (; _next < _events.size() && _events[_next].t <= time + 1e-9; ++_next) {
    const PointerEvent& e = _events[_next];
    // Scales to the current screen and flips y. On a 1080x1920 screen, script point (135, 240)
    // becomes (270, 1440).
    engine::ui::Vec2 at{e.x * screen.x / kScriptWidth, (kScriptHeight - e.y) * screen.y / kScriptHeight};
    switch (e.type) {
      case PointerEvent::Type::Down: pointer.Down(at); break;
      case PointerEvent::Type::Move: pointer.Move(at); break;
      case PointerEvent::Type::Up: pointer.Up(at); break;
    }
  }
}

}  // namespace mh::app
