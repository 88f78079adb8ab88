/*
 * Connects the engine to a browser page through Emscripten: a WebGL2 canvas, pointer events, page
 * visibility, vibration and options from the URL. Open comes first, since it stores the engine and
 * registers the callbacks, which get the host back through their data pointer. SyncCanvasSize then
 * records the pixel ratio and buffer height that WebHostEvents needs to turn CSS positions into
 * screen pixels for PointerInput. The query string is read afresh for each use: once for the cap
 * on the pixel ratio, and again whenever the command-line words are asked for.
 */
#include "platform/host/web/web_host.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/haptics/haptics.h"
#include "platform/input/pointer_input.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"

namespace engine::host {

namespace {

// Returns a buffer from the module's malloc, which the caller must free. The extra byte holds the
// terminator, which lengthBytesUTF8 does not count.
EM_JS(char*, web_query_string, (), {
  const text = window.location.search || "";
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(void, web_vibrate, (int milliseconds), {
  if (navigator.vibrate) navigator.vibrate(milliseconds);
});

// Plays on/off durations; a browser's motor has one strength, so the pattern carries the feel.
EM_JS(void, web_vibrate_pattern, (const int* milliseconds, int count), {
  if (!navigator.vibrate) return;
  const pattern = [];
  for (let i = 0; i < count; ++i) pattern.push(HEAP32[(milliseconds >> 2) + i]);
  navigator.vibrate(pattern);
});

// Undoes the URL encoding of one name or value. A percent sign without two characters after it is
// copied as it stands, so "50%" stays "50%".
std::string DecodeComponent(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      // Each escape yields one byte: "%41" gives "A", and a UTF-8 character such as "%C3%A9" is
      // rebuilt from two escapes in a row.
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Shared by MaxPixelRatio, which reads this option, and QueryArguments, which leaves it out; both
// must use the same spelling.
constexpr const char* kPixelRatioOption = "pixel-ratio";

// The query string's name=value pairs, decoded; a name without "=" has an empty value.
std::vector<std::pair<std::string, std::string>> QueryPairs() {
  char* raw = web_query_string();
  std::string query(raw);
  std::free(raw);
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!query.empty() && query[0] == '?') query.erase(0, 1);
  std::size_t at = 0;
  while (at < query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(at, end - at);
    // After the last pair this lands past the end of the string, which ends the loop.
    at = end + 1;
    if (pair.empty()) continue;
    std::size_t equals = pair.find('=');
    // The text is split before it is decoded, so an escaped "&" or "=" inside a value does not cut
    // it short: "a=1%262" gives "a" and "1&2".
    pairs.emplace_back(DecodeComponent(pair.substr(0, equals)),
                       equals == std::string::npos ? std::string() : DecodeComponent(pair.substr(equals + 1)));
  }
  return pairs;
}

double MaxPixelRatio() {
  for (const auto& [name, value] : QueryPairs()) {
    if (name != kPixelRatioOption) continue;
    char* end = nullptr;
    double ratio = std::strtod(value.c_str(), &end);
    // The whole value must be a number: an empty value fails the first test, "2x" fails the
    // second, and NaN fails the range. The first value that passes wins.
    if (end != value.c_str() && *end == '\0' && ratio >= 0.5 && ratio <= 4) return ratio;
    log::Warning("pixel-ratio must be a number from 0.5 to 4, not \"" + value + "\"; using 2");
  }
  return WebHost::kDefaultMaxPixelRatio;
}

// Vibration on phones whose browser has navigator.vibrate; silently nothing elsewhere.
class WebHaptics final : public Haptics {
 public:
  void VibrateMotor() override { web_vibrate(40); }
  void PlayMotor(HapticPreset preset) override {
    const HapticPattern& pattern = PatternOf(preset);
    web_vibrate_pattern(pattern.milliseconds.data(), static_cast<int>(pattern.milliseconds.size()));
  }
};

}  // namespace

// The browser's callbacks, turned into pointer events in device pixels with y up.
struct WebHostEvents {
  // With a ratio of 2 and a buffer 1688 pixels high, the CSS point (10, 20) becomes (20, 1648).
  // Both figures come from the latest SyncCanvasSize.
  static ui::Vec2 ToScreen(const WebHost& host, double cssX, double cssY) {
    return {static_cast<float>(cssX * host._pixelRatio),
            static_cast<float>(host._height - cssY * host._pixelRatio)};
  }

  // Serves all four touch events. The identifier kept in _primaryTouch ties later moves and the
  // release to the finger that pressed, whatever its place in the list.
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto& host = *static_cast<WebHost*>(data);
    auto& pointer = host._engine->Extension<input::PointerInput>();
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& touch = event->touches[i];
      // The list also holds fingers that did not cause this event; without this test a resting
      // finger would be handled again.
      if (!touch.isChanged) continue;
      ui::Vec2 at = ToScreen(host, touch.targetX, touch.targetY);
      // A touch cannot start a press while the mouse button holds one, so PointerInput never gets
      // two presses at once from the two sources.
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART && host._primaryTouch < 0 && !host._mouseDown) {
        host._primaryTouch = touch.identifier;
        pointer.Down(at);
      } else if (touch.identifier == host._primaryTouch) {
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
          pointer.Move(at);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
          // A cancelled touch ends like a lifted one; otherwise the pointer would stay held and no
          // later touch could become the primary one.
          pointer.Up(at);
          host._primaryTouch = -1;
        }
      }
    }
    return EM_TRUE;  // no scrolling, zooming or synthetic mouse events
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto& host = *static_cast<WebHost*>(data);
    // Keeps the mouse from moving or releasing a press that a finger owns.
    if (host._primaryTouch >= 0) return EM_TRUE;
    auto& pointer = host._engine->Extension<input::PointerInput>();
    ui::Vec2 at = ToScreen(host, event->targetX, event->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) {
      host._mouseDown = true;
      pointer.Down(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && host._mouseDown) {
      // Moves count only during a press, so hovering does not reach PointerInput.
      pointer.Move(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && host._mouseDown && event->button == 0) {
      host._mouseDown = false;
      pointer.Up(at);
    }
    return EM_TRUE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    auto& host = *static_cast<WebHost*>(data);
    if (event->hidden && host.onHide) host.onHide();
    return EM_FALSE;
  }
};

// When the context cannot be made, this returns before the haptics and the callbacks are
// installed.
bool WebHost::Open(Engine& engine) {
  _engine = &engine;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_TRUE;
  attributes.preserveDrawingBuffer = EM_TRUE;  // the browser test reads the picture back
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) {
    _error = "this browser has no WebGL2";
    return false;
  }
  emscripten_webgl_make_context_current(context);
  _maxPixelRatio = MaxPixelRatio();
  engine.SetHaptics(std::make_unique<WebHaptics>());

  const char* canvas = "#canvas";
  // The callbacks keep this raw pointer, so the host must stay at the same address for as long as
  // they are registered.
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, WebHostEvents::Touch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, WebHostEvents::Touch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, WebHostEvents::Touch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, WebHostEvents::Touch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, WebHostEvents::Mouse);
  // Moves and releases outside the canvas still belong to a press that began on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebHostEvents::Mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebHostEvents::Mouse);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, WebHostEvents::Visibility);
  return true;
}

// Needs a successful Open, because it hands the new size to the engine's UiRoot. At 390 by 844 CSS
// pixels, a device ratio of 3 and a cap of 2, the buffer becomes 780 by 1688.
void WebHost::SyncCanvasSize(int& width, int& height) {
  double cssWidth = 0;
  double cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  _pixelRatio = std::min(emscripten_get_device_pixel_ratio(), _maxPixelRatio);
  width = static_cast<int>(cssWidth * _pixelRatio + 0.5);
  height = static_cast<int>(cssHeight * _pixelRatio + 0.5);
  // A canvas that is collapsed or not laid out yet measures 0; the buffer keeps at least one pixel
  // each way.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  int current = 0;
  int currentHeight = 0;
  emscripten_get_canvas_element_size("#canvas", &current, &currentHeight);
  // Setting a canvas's size clears it and reallocates its buffer, even when the size is the same,
  // so this happens only on a real change.
  if (current != width || currentHeight != height) emscripten_set_canvas_element_size("#canvas", width, height);
  _height = height;
  _engine->Extension<ui::UiRoot>().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

std::vector<std::string> WebHost::QueryArguments() {
  std::vector<std::string> words;
  for (auto& [name, value] : QueryPairs()) {
    if (name == kPixelRatioOption) continue;
    words.push_back("--" + name);
    if (!value.empty()) words.push_back(std::move(value));
  }
  return words;
}

}  // namespace engine::host
