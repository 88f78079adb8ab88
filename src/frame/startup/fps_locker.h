#pragma once
#include "frame/startup/service_initializers.h"

namespace mh {

// Fixes the frame rate: vertical sync off, the target frame rate set, then the component goes.
class FPSLocker : public SyncMonoServiceInitializer {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void InitService() override;

 private:
  int _targetFPS = 60;
};

}  // namespace mh
