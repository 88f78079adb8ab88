#pragma once
// The game's progress record under "MH.PlayerProgress", one instance per run, bound in the
// application container by the game's provider. Systems read and write PlayerProgress::PlayerData
// directly and ask for a save with a SaveGameSignal entity.
// - Construction loads the record (absent: the defaults), pads the level lists to the camp's
//   configuration with -1, brings stored values into range and saves at once, so a first launch
//   writes the defaults. The stored text is outside input: text that does not parse, or fields of
//   the wrong type, give the defaults with one logged error; levels beyond their zone's diameters,
//   the turret or farm tables, and a last opened turret past the slots are clamped (one line).
// - Save writes the compact JSON and commits the store (inside a frame: at the frame's end).
// - Reset forgets every level, the wave and the analytics ids; it does not save by itself.
#include "defence/progress/player_data.h"

namespace mh {

class CampsConfig;

class PlayerProgress {
 public:
  static constexpr const char* PLAYER_DATA_KEY = "MH.PlayerProgress";
  static constexpr const char* kLogPrefix = "<color=darkblue>PlayerProgress:</color> ";

  explicit PlayerProgress(const CampsConfig& config);

  static inline mh::PlayerData PlayerData;

  void Load();
  void Save();
  void Reset();

 private:
  void ClampToConfig();

  const CampsConfig& _config;
};

}  // namespace mh
