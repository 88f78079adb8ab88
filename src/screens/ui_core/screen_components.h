#pragma once
// The screen system's components, and the screen and layer identifiers the game requests.
#include "platform/core/object.h"

namespace mh {

class ECSUIScreen;

// Request: show screen ID of layer Layer (ID -100 hides the layer's shown screen). The entity
// carries nothing else and is destroyed when handled.
struct ShowScreenTag {
  int Layer = 0;
  int ID = 0;
  static constexpr int kHide = -100;
};

// One per screen ever created; Active while it is shown.
struct UIScreen {
  int Layer = 0;
  int ID = 0;
  bool Active = false;
  engine::Ref<ECSUIScreen> Screen;
};

// On a screen's entity from when it is shown until the next run of the screen collection.
struct ScreenUpdateTag {};

// Signal: user-interface values are to be refreshed.
struct UIUpdate {};

enum class MainScreens { TTS = 0, GamePlay = 1, RoundCompleted = 2, RoundFailed = 3 };
enum class Layers { MainLayer = 0, QuestsLayer = 2, SettingsLayer = 3 };
enum class QuestsScreens { QuestsScreen = 0 };
enum class SettingsScreens { SettingsScreen = 0 };

}  // namespace mh
