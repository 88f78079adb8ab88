/*
 * Loads the stored level number as a start-up service and then disposes of itself as far as its
 * content asks.
 */
#include "screens/levels/progression_info_save_data_loader.h"

#include "platform/content/field_reader.h"
#include "platform/scene/engine.h"
#include "screens/levels/progression_info.h"

namespace mh {

void ProgressionInfoSaveDataLoader::ReadFields(engine::content::FieldReader& reader) {
  reader.Enum("_afterLoad", _afterLoad, 3);
}

void ProgressionInfoSaveDataLoader::InitService() {
  ProgressionInfo::Load();
  // Destruction comes last, after the load, so no member is used once it has been requested.
  switch (_afterLoad) {
    case AfterLoadAction::RemoveSceneObject: GetEngine().Destroy(Owner()); break;
    case AfterLoadAction::RemoveComponent: GetEngine().Destroy(*this); break;
    case AfterLoadAction::DoNothing: break;
  }
}

}  // namespace mh
