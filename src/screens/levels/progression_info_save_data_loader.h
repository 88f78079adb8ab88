#pragma once
#include "frame/startup/service_initializers.h"

namespace mh {

enum class AfterLoadAction { RemoveComponent = 0, RemoveSceneObject = 1, DoNothing = 2 };

// Reads the stored level number at start-up, then removes itself, its object, or nothing.
class ProgressionInfoSaveDataLoader : public SyncMonoServiceInitializer {
 public:
  void ReadFields(engine::content::FieldReader& reader) override;
  void InitService() override;

 private:
  AfterLoadAction _afterLoad = AfterLoadAction::RemoveComponent;
};

}  // namespace mh
