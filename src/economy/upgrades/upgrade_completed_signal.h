#pragma once
// Raised on a fresh entity when an upgrade reached a new level; lives until the end of the frame.

namespace mh {

struct UpgradeCompletedSignal {
  int UpgradeId = 0;
  int NewLevel = 0;
};

}  // namespace mh
