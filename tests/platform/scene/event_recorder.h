#pragma once
// Test components that note every engine event they get, with the frame it came in, into one
// shared list, so the order of events across components and frames can be checked. A hook may
// act on an event (destroy, throw, start a routine...) right after it is noted.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"

namespace scenetest {

struct Event {
  std::string who;
  std::string what;
  long frame;
};

class EventList {
 public:
  void Add(std::string who, std::string what, long frame) {
    _events.push_back({std::move(who), std::move(what), frame});
  }
  void Clear() { _events.clear(); }
  [[nodiscard]] const std::vector<Event>& Events() const { return _events; }

  // "who.what" for every event, in order (only frame `frame` when it is not -1).
  [[nodiscard]] std::vector<std::string> Lines(long frame = -1) const {
    std::vector<std::string> out;
    for (const Event& e : _events)
      if (frame < 0 || e.frame == frame) out.push_back(e.who + "." + e.what);
    return out;
  }
  // The events of one component, in order.
  [[nodiscard]] std::vector<std::string> Of(const std::string& who) const {
    std::vector<std::string> out;
    for (const Event& e : _events)
      if (e.who == who) out.push_back(e.what);
    return out;
  }
  [[nodiscard]] int Count(const std::string& who, const std::string& what) const {
    int n = 0;
    for (const Event& e : _events)
      if (e.who == who && e.what == what) ++n;
    return n;
  }
  // Frame of the first `what` of `who`, or -1.
  [[nodiscard]] long FirstFrame(const std::string& who, const std::string& what) const {
    for (const Event& e : _events)
      if (e.who == who && e.what == what) return e.frame;
    return -1;
  }

 private:
  std::vector<Event> _events;
};

class Recorder : public engine::Component {
 public:
  Recorder() = default;
  Recorder(EventList& list, std::string who) : list(&list), who(std::move(who)) {}

  EventList* list = nullptr;
  std::string who;
  std::function<void(const std::string& event)> hook;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* event) {
    if (list) list->Add(who, event, GetEngine().GetTime().frameCount);
    if (hook) hook(event);
  }
};

}  // namespace scenetest
