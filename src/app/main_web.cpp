// The web host: the game in a phone's browser. The same engine and game as the desktop, driven by
// the browser's animation frames, drawn with WebGL2, saved in localStorage.
// - Options come from the page's query string (?seed=3&seconds=20); those that name files
//   (save dir, snapshot, screenshot, input script) mean nothing in a page and are refused.
// - The page reads the game's snapshot through murkhold_snapshot() (window.murkhold.snapshot()).
// - Preferences are committed when the page is hidden, as the desktop commits on focus loss.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/snapshot.h"
#include "app/reachable_content.h"
#include "composition/game_content.h"
#include "platform/content/content_error.h"
#include "platform/host/engine_content.h"
#include "platform/host/web/web_audio.h"
#include "platform/host/web/web_host.h"
#include "platform/log/log.h"
#include "platform/prefs/local_storage_store.h"
#include "platform/publisher/publisher.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"

namespace {

struct WebGame {
  std::unique_ptr<engine::Engine> engine;
  engine::host::WebHost host;
  engine::host::WebAudio audio;
  std::unique_ptr<engine::render::Renderer> renderer;
  double lastFrame = 0;
  double seconds = 0;  // 0: no limit
  bool drawn = false;
  std::string snapshot;
};

WebGame* game = nullptr;

EM_JS(void, web_report_failure, (const char* text), {
  const message = UTF8ToString(text);
  console.error("murkhold: " + message);
  if (Module.onFailure) Module.onFailure(message);
});

// The page keeps its loading overlay up until the game has drawn once.
EM_JS(void, web_first_frame, (), { if (Module.onFirstFrame) Module.onFirstFrame(); });

// Analytics lines go to the console in the form the desktop writes to analytics.jsonl.
EM_JS(void, web_analytics_line, (const char* line), { console.log("analytics " + UTF8ToString(line)); });

void Fail(const std::string& text) {
  web_report_failure(text.c_str());
  emscripten_cancel_main_loop();
}

void Frame() {
  double now = emscripten_get_now() / 1000.0;
  // A hidden tab resumes with one long gap: the engine cuts it to its maximum frame time.
  auto dt = static_cast<float>(game->lastFrame > 0 ? now - game->lastFrame : 1.0 / 60.0);
  game->lastFrame = now;
  int width = 0;
  int height = 0;
  game->host.SyncCanvasSize(width, height);
  try {
    game->engine->Frame(dt);
    // The frame time the engine used (a long gap after a hidden tab is cut), not the raw gap.
    game->audio.Frame(game->engine->GetTime().unscaledDeltaTime);
    game->renderer->Render(*game->engine, width, height);
    if (!game->drawn) {
      game->drawn = true;
      web_first_frame();
    }
  } catch (const std::exception& error) {
    Fail(error.what());
    return;
  }
  if (game->seconds > 0 && game->engine->GetTime().unscaledTime >= game->seconds) {
    game->engine->Prefs().Commit();
    emscripten_cancel_main_loop();
  }
}

}  // namespace

extern "C" {

// The snapshot of the running game as JSON (valid until the next call).
EMSCRIPTEN_KEEPALIVE const char* murkhold_snapshot() {
  if (!game || !game->engine) return "{}";
  game->snapshot = mh::app::BuildSnapshot(*game->engine);
  return game->snapshot.c_str();
}

EMSCRIPTEN_KEEPALIVE void murkhold_commit() {
  if (game && game->engine) game->engine->Prefs().Commit();
}
}

int main() {
  mh::app::ParseResult parsed = mh::app::ParseCommandLine(engine::host::WebHost::QueryArguments());
  const mh::app::Options& options = parsed.options;
  if (parsed.error.empty() && (!options.saveDir.empty() || !options.stateOut.empty() || !options.screenshot.empty() ||
                               !options.input.empty() || !options.assets.empty() || options.printSystems))
    parsed.error = "save-dir, state-out, screenshot, input, assets and print-systems have no meaning in a page";
  if (parsed.error.empty() && options.autoplay) parsed.error = "autoplay is not available in this build yet";
  if (!parsed.error.empty()) {
    web_report_failure(parsed.error.c_str());
    return 2;
  }

  game = new WebGame();
  game->seconds = options.seconds.value_or(0);
  try {
    game->engine = std::make_unique<engine::Engine>(engine::EngineConfig{MURKHOLD_DEFAULT_ASSETS, options.seed});
    engine::Engine& engine = *game->engine;
    engine::RegisterEngineContent(engine.Registry());
    mh::RegisterGameContent(engine.Registry());
    engine.SetPrefs(engine::prefs::LocalStorageStore::Open());
    engine.Extension<engine::publisher::Publisher>().SetSink([](std::string_view line) {
      web_analytics_line(std::string(line).c_str());
      return true;
    });
    if (!game->host.Open(engine)) {
      web_report_failure(game->host.Error().c_str());
      return 1;
    }
    game->host.onHide = [] { game->engine->Prefs().Commit(); };
    game->audio.Open(engine);
    game->renderer = std::make_unique<engine::render::Renderer>();
    int width = 0;
    int height = 0;
    game->host.SyncCanvasSize(width, height);
    mh::app::CheckReachableContent(engine);
    engine.LoadSceneNow(options.startScene);
  } catch (const engine::content::ContentError& error) {
    web_report_failure((std::string("bad content: ") + error.what()).c_str());
    return 2;
  } catch (const std::exception& error) {
    web_report_failure(error.what());
    return 1;
  }
  // The browser paces the frames (requestAnimationFrame); the game's target frame rate caps them.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
