#pragma once
// What the touch input puts in the world. The tap and hold components each live on an entity of
// their own, made and removed by TapTrackerSystem; the pointer signals are put on scene objects'
// entities by UPointerListener and removed at the end of the frame.

namespace mh {

// From the tracker's run in the frame the pointer went down until its run in the next frame.
struct OnScreenTapDown {};
// From the tracker's run in the frame the pointer went up until its run in the next frame.
struct OnScreenTapUp {};
// While the pointer is held (one entity at most).
struct OnScreenHold {};

// Pointer signals of scene objects under the pointer (only PointerDown is ever added).
struct PointerDown {};
struct PointerUp {};
struct PointerClick {};

}  // namespace mh
