#pragma once
// Stepwise routines: work spread over frames without threads or coroutines.
// - A routine is stepped once; each step says what it waits for: the next frame, some seconds
//   of game time, or another routine.
// - Its first step runs when it is started. A routine waiting on another starts that one at once
//   (its first step runs in the same frame) and resumes in the frame after the other finished;
//   waiting on no routine is waiting for the next frame.
// - A step that throws ends the routine and every routine waiting on it; the error is logged.
// - A routine owned by a component ends when that component is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.h"

namespace engine {

class Routine;

struct Yield {
  enum class Kind { Done, NextFrame, Seconds, Wait };
  Kind kind = Kind::Done;
  float seconds = 0;
  std::unique_ptr<Routine> nested;

  static Yield Finished() { return {}; }
  static Yield NextFrame() { return {Kind::NextFrame, 0, nullptr}; }
  static Yield Seconds(float s) { return {Kind::Seconds, s, nullptr}; }
  static Yield WaitFor(std::unique_ptr<Routine> routine) { return {Kind::Wait, 0, std::move(routine)}; }
};

class Routine {
 public:
  virtual ~Routine() = default;
  virtual Yield Step() = 0;
};

// A routine made of one function called at every step.
class FunctionRoutine : public Routine {
 public:
  explicit FunctionRoutine(std::function<Yield()> step) : _step(std::move(step)) {}
  Yield Step() override { return _step(); }

 private:
  std::function<Yield()> _step;
};

// Names a started routine so it can be stopped; 0 is no routine.
struct RoutineHandle {
  unsigned long id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class RoutineRunner {
 public:
  // Starts `routine`, owned by `owner` (may be null: runs until done). Runs its first step now.
  RoutineHandle Start(std::unique_ptr<Routine> routine, const Object* owner, double now, long frame);
  // Ends a started routine and what it waits on; a finished or unknown handle is ignored.
  void Stop(RoutineHandle handle);
  [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
  // Ends every routine owned by `owner`.
  void StopOwnedBy(const Object* owner);
  // Resumes every routine whose wait is over; called once per frame.
  // `frame` counts frames; a routine that yielded in frame f is resumed in a later frame only.
  void Resume(double now, long frame);
  [[nodiscard]] std::size_t Count() const { return _entries.size(); }

 private:
  struct Entry {
    std::unique_ptr<Routine> routine;
    std::shared_ptr<Object*> ownerLife;  // null: not owned
    bool owned = false;
    Entry* waitingParent = nullptr;  // parent resumes when this one ends
    bool waitingOnChild = false;
    double wakeTime = 0;
    long readyFrame = 0;  // not resumed before this frame
    bool done = false;
    unsigned long id = 0;  // set on routines started from outside; nested ones have 0
  };
  void StepEntry(Entry& entry, double now, long frame);
  void Finish(Entry& entry, bool failed, long frame);
  bool OwnerGone(const Entry& entry) const;

  std::vector<std::unique_ptr<Entry>> _entries;
  unsigned long _nextId = 1;
};

}  // namespace engine
