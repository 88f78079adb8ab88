/*
 * Fills the scene's camera list from content, one entry per authored record and in the same order.
 */
#include "services/cameras/camera_bindings.h"

#include "platform/camera/virtual_camera.h"
#include "platform/content/field_reader.h"

namespace mh {

void CameraBindings::ReadFields(engine::content::FieldReader& reader) {
  // A repeated read replaces the list instead of appending to it.
  Cameras.clear();
  reader.RecordList("Cameras", [this](std::size_t, engine::content::FieldReader& entry) {
    CameraIDEntry& binding = Cameras.emplace_back();
    entry.Int("ID", binding.ID);
    if (!entry.Has("Camera")) entry.Fail("Camera", "expected a reference to a VirtualCamera");
    entry.Reference("Camera", binding.Camera);
  });
}

}  // namespace mh
