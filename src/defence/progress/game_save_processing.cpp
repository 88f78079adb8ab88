/*
 * Checks the request filter on each run and, when it is not empty, calls Save once on the record
 * looked up at that moment; without a container or record nothing is written.
 */
#include "defence/progress/game_save_processing.h"

#include "defence/progress/player_progress.h"
#include "frame/containers/mono_container.h"

namespace mh {

void GameSaveProcessing::Inject(engine::ecs::Injector& in) { _requests = &in.Filter<SaveGameSignal>().End(); }

void GameSaveProcessing::Run() {
  if (_requests->Empty()) return;
  AppContainer* app = AppContainer::Instance();
  PlayerProgress* progress = nullptr;
  if (app && app->SafeGetComponent(progress) && progress) progress->Save();
}

}  // namespace mh
