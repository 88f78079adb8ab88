#pragma once
// Requests to aim the game's cameras. All fields zero: back to the player, on the default camera,
// cut.

namespace mh {

enum class CameraId { DefaultCamera = 0, QuestCamera = 1 };
enum class CameraTargetId { PlayerTarget = 0, QuestTarget = 1 };
// How the camera rig moves from one virtual camera to the next.
enum class CameraBlendStyle { Cut = 0, EaseInOut = 1, Linear = 2 };

struct CameraSwitchSignal {
  CameraTargetId targetId = CameraTargetId::PlayerTarget;
  CameraId cameraId = CameraId::DefaultCamera;
  CameraBlendStyle BlendStyle = CameraBlendStyle::Cut;
  float BlendTime = 0;
};

}  // namespace mh
