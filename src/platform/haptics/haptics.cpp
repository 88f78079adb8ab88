#include "platform/haptics/haptics.h"

#include "platform/log/log.h"

namespace engine {

void Haptics::Vibrate() {
  ++_count;
  log::Info("Haptics: vibrate");
}

}  // namespace engine
