/*
 * Reads method calls from content, joins them with listeners added in code, and runs both on
 * Invoke.
 */
#include "screens/ui_core/authored_callbacks.h"

#include "platform/content/field_reader.h"
#include "platform/log/log.h"

namespace mh {

void AuthoredCallbacks::Read(engine::content::FieldReader& reader, std::string_view key) {
  // Reading again replaces the authored calls; listeners added by code stay.
  _calls.clear();
  reader.RecordList(key, [this](std::size_t, engine::content::FieldReader& r) {
    if (!r.Has("target")) r.Fail("target", "a callback needs a target component");
    Call& call = _calls.emplace_back();
    r.Reference("target", call.target);
    r.String("method", call.method);
    if (call.method.empty()) r.Fail("method", "a callback needs a method name");
    // Kept as text because Invoke has no reader from which to tell where a faulty call was
    // written.
    call.where = r.File() + ": " + r.Path();
  });
}

void AuthoredCallbacks::Invoke() const {
  // Copies: a callback may show or hide screens, which may add listeners.
  const std::deque<Call> calls = _calls;
  const std::vector<std::function<void()>> listeners = _listeners;
  for (const Call& call : calls) {
    engine::Component* target = call.target.Get();
    if (!target || target->IsDestroyed()) continue;
    if (!target->CallMethod(call.method))
      engine::log::Error(call.where + ": " + target->DebugName() + " exposes no method \"" + call.method + "\"");
  }
  // An empty std::function throws when called, so it is skipped.
  for (const auto& listener : listeners)
    if (listener) listener();
}

}  // namespace mh
