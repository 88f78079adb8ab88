/*
 * Applies the frame-rate settings as a synchronous start-up service, then destroys only its own
 * component, not the scene object.
 */
#include "frame/startup/fps_locker.h"

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"

namespace mh {

void FPSLocker::ReadFields(engine::content::FieldReader& reader) { reader.Int("_targetFPS", _targetFPS); }

void FPSLocker::InitService() {
  engine::Time& time = GetEngine().GetTime();
  time.vSyncCount = 0;
  time.targetFrameRate = _targetFPS;
  GetEngine().Destroy(*this);
}

}  // namespace mh
