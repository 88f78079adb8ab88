/*
 * Answers a handle's questions by looking its load up afresh on every call. LoadOf locks the weak
 * table, matches slot and generation, and returns a shared pointer, or null for a handle that
 * names no live load. The queries turn that null into fixed answers, such as done and failed with
 * progress 0.
 */
#include "platform/streaming/load_handle.h"

#include "platform/streaming/load_table.h"

namespace engine::streaming {

namespace {
// The load a handle names, kept alive for the query; null when stale.
std::shared_ptr<AddressLoad> LoadOf(const std::weak_ptr<const LoadTable>& table, std::uint32_t index,
                                    std::uint32_t generation) {
  auto locked = table.lock();
  if (!locked) return nullptr;
  const LoadSlot* slot = locked->Find(index, generation);
  return slot ? slot->load : nullptr;
}
}  // namespace

bool LoadHandle::IsValid() const { return LoadOf(_table, _index, _generation) != nullptr; }

bool LoadHandle::IsDone() const {
  auto load = LoadOf(_table, _index, _generation);
  return !load || load->stage == AddressLoad::Stage::Done || load->stage == AddressLoad::Stage::Failed;
}

bool LoadHandle::Failed() const {
  auto load = LoadOf(_table, _index, _generation);
  return !load || load->stage == AddressLoad::Stage::Failed;
}

float LoadHandle::Progress() const {
  auto load = LoadOf(_table, _index, _generation);
  return load ? load->progress : 0.f;
}

std::string LoadHandle::Error() const {
  auto load = LoadOf(_table, _index, _generation);
  if (!load) return "no such load: the handle was released or never named one";
  return load->error;
}

const content::Template* LoadHandle::Result() const {
  auto load = LoadOf(_table, _index, _generation);
  // Also null when the database has dropped the template, though the load still reads as done.
  return load && load->stage == AddressLoad::Stage::Done ? load->result.Get() : nullptr;
}

std::string LoadHandle::Address() const {
  auto table = _table.lock();
  // The local `table` keeps the slot alive until its address is copied.
  const LoadSlot* slot = table ? table->Find(_index, _generation) : nullptr;
  return slot ? slot->address : std::string();
}

}  // namespace engine::streaming
