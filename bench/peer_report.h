#pragma once
// A benchmark program's main that, once every benchmark has run, prints each named one against
// its peer as a ratio of real times (a / b): times here move with the machine's load, ratios of
// runs made side by side in one process hold much better. With --benchmark_repetitions the
// medians are compared. A pair whose runs were filtered out is left out.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Peer {
  std::string name;
  std::string peer;
};

class PeerReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter does by default.
  explicit PeerReporter(std::vector<Peer> peers)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular), _peers(std::move(peers)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") _medians[name] = run.GetAdjustedRealTime();
      } else {
        _times[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    bool header = false;
    for (const Peer& p : _peers) {
      const double a = Time(p.name), b = Time(p.peer);
      if (a <= 0 || b <= 0) continue;
      if (!header) std::printf("beside its peer (time / peer's time):\n");
      header = true;
      std::printf("  %-48s / %-44s = %.3g\n", p.name.c_str(), p.peer.c_str(), a / b);
    }
  }

 private:
  [[nodiscard]] double Time(const std::string& name) const {
    if (auto m = _medians.find(name); m != _medians.end()) return m->second;
    auto t = _times.find(name);
    return t == _times.end() ? 0 : t->second;
  }

  std::vector<Peer> _peers;
  std::map<std::string, double> _times;
  std::map<std::string, double> _medians;
};

inline int RunWithPeers(int argc, char** argv, std::vector<Peer> peers) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PeerReporter reporter(std::move(peers));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
