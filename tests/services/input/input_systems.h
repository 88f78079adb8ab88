#pragma once
// The touch input as the game scene builds it: the real providers' collections, "UserInput" then
// "JoystickSystems", then the end-of-frame collection, over a joystick configuration at its
// defaults that a test may change.
#include <memory>
#include <stdexcept>

#include "composition/game_content.h"
#include "platform/ecs/collection.h"
#include "platform/scene/engine.h"
#include "services/input/joystick_config.h"
#include "services/input/joystick_provider.h"
#include "services/input/joystick_system.h"
#include "services/input/user_input_systems.h"
#include "support/temp_assets.h"

namespace mh::input_test {

class InputSystems {
 public:
  InputSystems(const testsupport::TempAssets& assets, engine::Engine& engine) {
    RegisterGameContent(engine.Registry());
    assets.Write("config/joystick_config.json", R"({"type": "JoystickConfig"})");
    assets.Write("config/providers/joystick.json",
                 R"({"type": "JoystickProvider", "joystickConfig": {"asset": "config/joystick_config.json"}})");
    assets.Write("config/providers/user_input.json", R"({"type": "UserInputSystems", "name": "UserInput"})");
    _userInput = &engine.Assets().Load<UserInputSystems>("config/providers/user_input.json");
    _joystick = &engine.Assets().Load<JoystickProvider>("config/providers/joystick.json");
    config = _joystick->Config();
  }

  // New collections in `world`, initialised: the joystick entity is made again.
  void Build(engine::ecs::World& world) {
    systems = std::make_unique<engine::ecs::SystemCollection>(world, "UpdateSystems");
    auto endFrame = std::make_unique<engine::ecs::SystemCollection>(world, "UpdateSystemsEndFrame");
    systems->Add(_userInput->GetSystems(world, *endFrame, *systems));
    auto& joystickSystems = systems->Add(_joystick->GetSystems(world, *endFrame, *systems));
    systems->Add(std::move(endFrame));
    systems->Init();
    joystick = nullptr;
    for (const auto& system : joystickSystems.Systems())
      if (auto* found = dynamic_cast<JoystickSystem*>(system.get())) joystick = found;
    if (!joystick) throw std::logic_error("the joystick provider built no JoystickSystem");
  }

  JoystickConfig* config = nullptr;
  std::unique_ptr<engine::ecs::SystemCollection> systems;
  JoystickSystem* joystick = nullptr;

 private:
  UserInputSystems* _userInput = nullptr;
  JoystickProvider* _joystick = nullptr;
};

}  // namespace mh::input_test
