#pragma once
// The scene's virtual cameras and their ids, authored on one scene object. Ids need not be unique:
// cameras sharing an id are switched together.
#include <deque>

#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace engine::camera {
class VirtualCamera;
}

namespace mh {

struct CameraIDEntry {
  int ID = 0;
  engine::Ref<engine::camera::VirtualCamera> Camera;
};

class CameraBindings : public engine::Component {
 public:
  // A deque: scene references are filled in after the file is read, into entries that must stay put.
  std::deque<CameraIDEntry> Cameras;

  void ReadFields(engine::content::FieldReader& reader) override;
};

}  // namespace mh
