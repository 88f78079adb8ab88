/*
 * Runs routines from one list of entries. Start and Resume both hand an entry to StepEntry, which
 * turns the yield into a frame, a time or a nested entry to wait for; Finish passes an ending on
 * to the waiting parent. Stopping only sets `done`: entries leave the list at the end of Resume,
 * so raw pointers between them hold while steps run.
 */
#include "platform/scene/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/log.h"

namespace engine {

RoutineHandle RoutineRunner::Start(std::unique_ptr<Routine> routine, const Object* owner, double now, long frame) {
  auto entry = std::make_unique<Entry>();
  entry->routine = std::move(routine);
  entry->id = _nextId++;
  RoutineHandle handle{entry->id};
  if (owner) {
    entry->ownerLife = owner->LifeToken();
    entry->owned = true;
  }
  Entry* raw = entry.get();
  _entries.push_back(std::move(entry));
  StepEntry(*raw, now, frame);
  return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  // Nested entries carry id 0, so an empty handle would otherwise stop all of them.
  if (!handle) return;
  // Marked done; Resume ends what it waits on and removes them.
  for (auto& entry : _entries)
    if (entry->id == handle.id) entry->done = true;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  if (!handle) return false;
  for (const auto& entry : _entries)
    if (entry->id == handle.id) return !entry->done;
  return false;
}

bool RoutineRunner::OwnerGone(const Entry& entry) const {
  return entry.owned && (!entry.ownerLife || !*entry.ownerLife);
}

void RoutineRunner::StepEntry(Entry& entry, double now, long frame) {
  Yield next;
  try {
    next = entry.routine->Step();
  } catch (const std::exception& error) {
    log::Error(std::string("Routine stopped by an error: ") + error.what());
    Finish(entry, true, frame);
    return;
  }
  // Set before the switch, so even Seconds(0) waits for the next frame; Seconds(0.5) at time 10
  // resumes in the first later frame whose time has reached 10.5.
  entry.readyFrame = frame + 1;
  switch (next.kind) {
    case Yield::Kind::Done: Finish(entry, false, frame); break;
    case Yield::Kind::NextFrame: entry.wakeTime = 0; break;
    case Yield::Kind::Seconds: entry.wakeTime = now + next.seconds; break;
    case Yield::Kind::Wait: {
      if (!next.nested) {  // nothing to wait on: as NextFrame
        entry.wakeTime = 0;
        break;
      }
      // Must precede the child's first step: a child done at once reaches Finish, which clears
      // this flag, and setting it afterwards would leave the parent waiting.
      entry.waitingOnChild = true;
      auto child = std::make_unique<Entry>();
      child->routine = std::move(next.nested);
      child->ownerLife = entry.ownerLife;
      child->owned = entry.owned;
      child->waitingParent = &entry;
      Entry* raw = child.get();
      _entries.push_back(std::move(child));
      StepEntry(*raw, now, frame);
      break;
    }
  }
}

void RoutineRunner::Finish(Entry& entry, bool failed, long frame) {
  entry.done = true;
  Entry* parent = entry.waitingParent;
  // Clearing the link marks a regular end; Resume takes a done entry that still has its parent as
  // stopped and ends the parent too.
  entry.waitingParent = nullptr;
  if (!parent || parent->done) return;
  if (failed) {
    Finish(*parent, true, frame);
  } else {
    parent->waitingOnChild = false;
    parent->wakeTime = 0;
    parent->readyFrame = frame + 1;
  }
}

void RoutineRunner::StopOwnedBy(const Object* owner) {
  if (!owner) return;
  for (auto& entry : _entries)
    if (entry->owned && entry->ownerLife == owner->LifeToken()) entry->done = true;
}

void RoutineRunner::Resume(double now, long frame) {
  // Entries may be appended while stepping (nested routines); index, do not iterate.
  std::size_t count = _entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *_entries[i];
    if (entry.done || entry.waitingOnChild || entry.readyFrame > frame || entry.wakeTime > now) continue;
    if (OwnerGone(entry)) {
      entry.done = true;
      continue;
    }
    StepEntry(entry, now, frame);
  }
  // A routine stopped from outside takes down what waits on it, and what it waits on.
  bool changed = true;
  // Parents stand before their children in the list, so a stop climbs one link per pass: with A
  // waiting on B and B on C, a done C ends B first and A in the next pass.
  while (changed) {
    changed = false;
    for (auto& entry : _entries) {
      if (entry->done) continue;
      Entry* parent = entry->waitingParent;
      if (parent && parent->done) {
        entry->done = true;
        changed = true;
      }
    }
    for (auto& entry : _entries) {
      if (!entry->done || !entry->waitingParent) continue;
      Entry* parent = entry->waitingParent;
      entry->waitingParent = nullptr;
      if (!parent->done) {
        parent->done = true;
        changed = true;
      }
    }
  }
  // Every live entry now has a live parent or none, so no link dangles.
  _entries.erase(
      std::remove_if(_entries.begin(), _entries.end(), [](const std::unique_ptr<Entry>& e) { return e->done; }),
      _entries.end());
}

}  // namespace engine
