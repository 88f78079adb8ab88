#pragma once
// Scripted pointer input (--input FILE): JSON lines {"t": seconds, "type": "down|move|up",
// "x": px, "y": px}, t in simulated unscaled seconds from the start, x and y in pixels of the
// 540 x 960 portrait screen with (0, 0) at the top left, as touch events come. Events are handed
// to the pointer before the frame whose time reaches them, converted to the platform's pointer
// coordinates (origin bottom left, y up, scaled to the screen).
#include <string>
#include <vector>

#include "platform/scene/scene_fwd.h"

namespace mh::app {

struct PointerEvent {
  double t = 0;
  enum class Type { Down, Move, Up } type = Type::Down;
  float x = 0;
  float y = 0;
};

class InputScript {
 public:
  static constexpr float kScriptWidth = 540;
  static constexpr float kScriptHeight = 960;

  // Reads the file; throws engine::content::ContentError naming the file and the line.
  static InputScript Load(const std::string& path);
  static InputScript FromText(const std::string& text, const std::string& name);

  // Hands every event up to `time` (unscaled seconds) to the engine's pointer.
  void DeliverUntil(engine::Engine& engine, double time);
  [[nodiscard]] const std::vector<PointerEvent>& Events() const { return _events; }

 private:
  std::vector<PointerEvent> _events;  // in time order
  std::size_t _next = 0;
};

}  // namespace mh::app
