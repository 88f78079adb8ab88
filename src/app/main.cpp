// The game binary on a computer: in a window (SDL2, GL 3.3 core), or headless for tests and scripts.
// - Window: real frame times go to engine.Frame (which runs the fixed physics steps, the update and
//   the late update); the loop then draws, shows the frame and sleeps to the target frame rate
//   (or waits for the display's refresh when none is set). Closing the window ends the run
//   normally; losing the focus commits the preferences.
// - Headless: the frames run as fast as they can at a fixed frame time, so a run is deterministic.
// - Both: --seconds ends the run, --input plays pointer events at their times, --state-out writes
//   the snapshot and --screenshot renders the final frame offscreen into a PNG at --size.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/input_script.h"
#include "app/snapshot.h"
#include "app/reachable_content.h"
#include "composition/game_content.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/system_listing.h"
#include "platform/audio/mixer.h"
#include "platform/audio/native/sound_output.h"
#include "platform/content/content_error.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/native/rumble.h"
#include "platform/host/engine_content.h"
#include "platform/host/native/desktop_window.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/render/offscreen_context.h"
#include "platform/publisher/publisher.h"
#include "platform/render/png.h"
#include "platform/render/renderer.h"
#include "platform/scene/engine.h"
#include "platform/ui/ui_root.h"

namespace {

std::filesystem::path DefaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "murkhold";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "murkhold";
  return std::filesystem::current_path() / "murkhold-save";
}

// Prints the game scene's systems once its runner has built them, and ends the run.
void PrintSystemsWhenBuilt(engine::Engine& engine, engine::Scene& scene) {
  mh::EcsStartup* runner = mh::FindBuiltRunner(engine, &scene);
  if (!runner) return;
  std::string listing = mh::ListSystems(*runner->UpdateSystems()) + mh::ListSystems(*runner->FixedUpdateSystems()) +
                        mh::ListSystems(*runner->LateUpdateSystems());
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  std::fflush(stdout);
  engine.RequestQuit();
}

void RunHeadless(engine::Engine& engine, const mh::app::Options& options, mh::app::InputScript& input) {
  const double seconds = options.seconds.value_or(60.0);
  const auto dt = static_cast<float>(options.fixedDt);
  auto& mixer = engine.Extension<engine::audio::Mixer>();
  engine.LoadSceneNow(options.startScene);
  while (!engine.QuitRequested() && engine.GetTime().unscaledTime + options.fixedDt * 0.5 <= seconds) {
    input.DeliverUntil(engine, engine.GetTime().unscaledTime + options.fixedDt);
    engine.Frame(dt);
    mixer.Advance(engine.GetTime().unscaledDeltaTime);
  }
}

// Returns false (with the reason printed) when no window can be opened.
bool RunWindow(engine::Engine& engine, const mh::app::Options& options, mh::app::InputScript& input) {
  engine::host::DesktopWindow window;
  if (!window.Open(engine, {options.width, options.height, "Murkhold"})) {
    std::fprintf(stderr, "murkhold: %s (use --headless to run without a window)\n", window.Error().c_str());
    return false;
  }
  window.onFocusLost = [&engine] { engine.Prefs().Commit(); };
  if (std::unique_ptr<engine::Haptics> rumble = engine::haptics::OpenRumble()) engine.SetHaptics(std::move(rumble));
  engine::audio::SoundOutput sound;
  sound.Open();
  auto& mixer = engine.Extension<engine::audio::Mixer>();
  auto renderer = std::make_unique<engine::render::Renderer>();
  // The window and its services first, so the first scene's components find them.
  engine.LoadSceneNow(options.startScene);

  int vsync = -1;  // unknown
  double last = engine::host::DesktopWindow::Now();
  while (!engine.QuitRequested()) {
    if (options.seconds && engine.GetTime().unscaledTime >= *options.seconds) break;
    if (!window.PollEvents()) break;
    const double start = engine::host::DesktopWindow::Now();
    const auto dt = static_cast<float>(start - last);
    last = start;
    const engine::Time& time = engine.GetTime();
    input.DeliverUntil(engine, time.unscaledTime + std::min(std::max(dt, 0.f), time.maximumDeltaTime));
    engine.Frame(dt);
    sound.Pump(mixer, time.unscaledDeltaTime);

    int width = 0;
    int height = 0;
    window.DrawableSize(width, height);
    renderer->Render(engine, width, height);
    // With a target frame rate the loop paces itself; without one the display's refresh does.
    const bool wantVsync = time.targetFrameRate <= 0;
    if (static_cast<int>(wantVsync) != vsync) {
      window.SetVSync(wantVsync);
      vsync = wantVsync;
    }
    window.Present();
    if (time.targetFrameRate > 0)
      engine::host::DesktopWindow::Sleep(1.0 / time.targetFrameRate - (engine::host::DesktopWindow::Now() - start));
  }
  window.MakeCurrent();
  renderer.reset();  // its GL objects belong to the window's context
  return true;
}

// Draws the current frame into an offscreen framebuffer of --size and writes it as a PNG.
int WriteScreenshot(engine::Engine& engine, const mh::app::Options& options) {
  engine::render::OffscreenContext context(options.width, options.height);
  if (!context.ok) {
    std::fprintf(stderr, "murkhold: cannot render offscreen: %s\n", context.error.c_str());
    return 1;
  }
  engine.Extension<engine::ui::UiRoot>().SetScreenSize(
      {static_cast<float>(options.width), static_cast<float>(options.height)});
  std::vector<uint8_t> pixels;
  {
    engine::render::Renderer renderer;
    renderer.Render(engine, options.width, options.height);
    pixels = context.ReadPixels();
  }
  if (!engine::render::WritePng(options.screenshot, options.width, options.height, pixels)) {
    std::fprintf(stderr, "murkhold: cannot write the screenshot to %s\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}

int Run(const mh::app::Options& options) {
  std::filesystem::path assets =
      options.assets.empty() ? std::filesystem::path(MURKHOLD_DEFAULT_ASSETS) : std::filesystem::path(options.assets);
  if (!std::filesystem::is_directory(assets)) {
    std::fprintf(stderr, "murkhold: the content folder %s does not exist\n", assets.string().c_str());
    return 2;
  }
  // Accepted by the command line so scripts can be written against it, but not built yet: say so
  // rather than run without them.
  if (options.autoplay) {
    std::fprintf(stderr, "murkhold: --autoplay is not available in this build yet\n");
    return 2;
  }

  engine::Engine engine({assets, options.seed});
  engine::RegisterEngineContent(engine.Registry());
  mh::RegisterGameContent(engine.Registry());
  std::filesystem::path saveDir = options.saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(options.saveDir);
  engine.SetPrefs(engine::prefs::SqliteStore::Open(saveDir));
  engine.Extension<engine::publisher::Publisher>().SetSink(
      engine::publisher::JsonLinesFile((saveDir / "analytics.jsonl").string()));
  if (options.printSystems)
    engine.SetSceneLoadedHook([&engine](engine::Scene& scene) { PrintSystemsWhenBuilt(engine, scene); });

  mh::app::InputScript input;
  if (!options.input.empty()) input = mh::app::InputScript::Load(options.input);
  mh::app::CheckReachableContent(engine);

  // Headless, the screen is the screenshot's; a window reports its own size once open.
  engine.Extension<engine::ui::UiRoot>().SetScreenSize(
      {static_cast<float>(options.width), static_cast<float>(options.height)});
  if (options.headless || options.printSystems) {
    RunHeadless(engine, options, input);
  } else if (!RunWindow(engine, options, input)) {
    return 1;
  }
  if (options.printSystems) return 0;

  if (!options.stateOut.empty()) {
    std::ofstream out(options.stateOut, std::ios::binary | std::ios::trunc);
    out << mh::app::BuildSnapshot(engine);
    if (!out) {
      std::fprintf(stderr, "murkhold: cannot write the snapshot to %s\n", options.stateOut.c_str());
      return 1;
    }
  }
  int status = 0;
  if (!options.screenshot.empty()) status = WriteScreenshot(engine, options);
  engine.Prefs().Commit();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  mh::app::ParseResult parsed = mh::app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "murkhold: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(mh::app::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("murkhold %s\n", MURKHOLD_VERSION);
    return 0;
  }
  try {
    return Run(parsed.options);
  } catch (const engine::content::ContentError& error) {
    std::fprintf(stderr, "murkhold: bad content: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "murkhold: %s\n", error.what());
    return 1;
  }
}
