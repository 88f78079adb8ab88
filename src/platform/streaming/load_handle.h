#pragma once
// Names one streamed template load (AssetStreaming::LoadTemplateAsync).
// - A small value: a slot index and generation into the streaming service's table, held weakly,
//   so copies are cheap and a released or stale handle, or one that outlived its engine, is
//   detected and never dereferenced.
// - A handle that names no live load (default-made, released, stale) reads as done and failed,
//   with no result, so nothing waits on it forever.
#include <cstdint>
#include <memory>
#include <string>

namespace engine::content {
class Template;
}

namespace engine::streaming {

struct LoadTable;

class LoadHandle {
 public:
  LoadHandle() = default;

  // Names a load that has not been released.
  [[nodiscard]] bool IsValid() const;
  // Finished, with a result or failed.
  [[nodiscard]] bool IsDone() const;
  [[nodiscard]] bool Failed() const;
  // 0 at the request, only grows, 1 once done with a result; a failed load keeps what it reached.
  [[nodiscard]] float Progress() const;
  // Why the load failed ("" while it has not).
  [[nodiscard]] std::string Error() const;
  // The loaded template: null until done, when failed, and once released.
  [[nodiscard]] const content::Template* Result() const;
  // The address as it was asked for ("" once released).
  [[nodiscard]] std::string Address() const;

 private:
  friend class AssetStreaming;
  LoadHandle(std::weak_ptr<const LoadTable> table, std::uint32_t index, std::uint32_t generation)
      : _table(std::move(table)), _index(index), _generation(generation) {}

  std::weak_ptr<const LoadTable> _table;
  std::uint32_t _index = 0;
  std::uint32_t _generation = 0;  // 0 is never live
};

}  // namespace engine::streaming
