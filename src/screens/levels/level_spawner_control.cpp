#include "screens/levels/level_spawner_control.h"

namespace mh {

// One count shared by the whole program; zero means unlocked.
int LevelSpawnerControl::_lockCount = 0;

}  // namespace mh
