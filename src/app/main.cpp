// The game binary: the headless host (and, later, the window).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/command_line.h"
#include "app/input_script.h"
#include "app/snapshot.h"
#include "frame/frame_content.h"
#include "frame/runner/ecs_startup.h"
#include "frame/runner/system_listing.h"
#include "platform/content/content_error.h"
#include "platform/host/engine_content.h"
#include "platform/log/log.h"
#include "platform/prefs/sqlite_store.h"
#include "platform/scene/engine.h"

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

int Run(const mh::app::Options& options) {
  std::filesystem::path assets =
      options.assets.empty() ? std::filesystem::path(MURKHOLD_DEFAULT_ASSETS) : std::filesystem::path(options.assets);
  if (!std::filesystem::is_directory(assets)) {
    std::fprintf(stderr, "murkhold: the content folder %s does not exist\n", assets.string().c_str());
    return 2;
  }
  // Accepted by the command line so scripts can be written against it, but not built yet: say so
  // rather than run without them.
  if (options.autoplay || !options.screenshot.empty()) {
    std::fprintf(stderr, "murkhold: %s is not available in this build yet\n",
                 options.autoplay ? "--autoplay" : "--screenshot");
    return 2;
  }
  if (!options.headless) engine::log::Info("This build has no window yet: running headless");
  double seconds = options.seconds.value_or(60.0);

  engine::Engine engine({assets, options.seed});
  engine::RegisterEngineContent(engine.Registry());
  mh::RegisterGameContent(engine.Registry());
  std::filesystem::path saveDir = options.saveDir.empty() ? DefaultSaveDir() : std::filesystem::path(options.saveDir);
  engine.SetPrefs(engine::prefs::SqliteStore::Open(saveDir));
  if (options.printSystems)
    engine.SetSceneLoadedHook([&engine](engine::Scene& scene) { PrintSystemsWhenBuilt(engine, scene); });

  mh::app::InputScript input;
  if (!options.input.empty()) input = mh::app::InputScript::Load(options.input);

  engine.LoadSceneNow(options.startScene);
  const auto dt = static_cast<float>(options.fixedDt);
  while (!engine.QuitRequested() && engine.GetTime().unscaledTime + options.fixedDt * 0.5 <= seconds) {
    input.DeliverUntil(engine, engine.GetTime().unscaledTime + options.fixedDt);
    engine.Frame(dt);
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
  engine.Prefs().Commit();
  return 0;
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
