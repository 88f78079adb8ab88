#pragma once
// The game's save, last in its collection: however many SaveGameSignal requests a frame made, the
// progress record is written once. The record is the one bound in the application container.
#include "platform/ecs/injector.h"
#include "platform/ecs/system.h"
#include "platform/ecs/world.h"

namespace mh {

// A request to save the progress record, on an entity of its own; removed at the frame's end.
struct SaveGameSignal {};

class GameSaveProcessing : public engine::ecs::System {
 public:
  void Inject(engine::ecs::Injector& in) override;
  void Run() override;

 private:
  engine::ecs::Filter* _requests = nullptr;
};

}  // namespace mh
