#pragma once
// Callbacks that content binds, as an editor's event list does: each names a component of the
// same file and a method that component exposes,
//   "_onShow": [{"target": {"ref": "quest_panel/QuestTextUI"}, "method": "OnShow"}]
// Code may add listeners of its own. Invoke calls the authored calls in list order, then the
// code's listeners in the order they were added.
// - A target destroyed since is skipped. A target that exposes no such method is a content fault:
//   it is logged with the file and JSON path of the call, and the other calls still run.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/scene/component.h"

namespace engine::content {
class FieldReader;
}

namespace mh {

class AuthoredCallbacks {
 public:
  // Reads the list under `key`; each entry needs a target and a method name.
  void Read(engine::content::FieldReader& reader, std::string_view key);
  void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
  void Invoke() const;

  [[nodiscard]] std::size_t AuthoredCount() const { return _calls.size(); }

 private:
  struct Call {
    engine::Ref<engine::Component> target;
    std::string method;
    std::string where;  // file and JSON path, for the log
  };
  // A deque: the content reader fills each target after the whole file is read, through a
  // reference to the element, which must stay where it is.
  std::deque<Call> _calls;
  std::vector<std::function<void()>> _listeners;
};

}  // namespace mh
