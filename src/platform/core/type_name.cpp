/*
 * Shortens qualified type names and demangles run-time ones through the C++ ABI library.
 */
#include "platform/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string_view ShortTypeName(std::string_view qualified) {
  // Cut at the last "::" that is not inside template arguments.
  int depth = 0;
  std::size_t cut = 0;
  for (std::size_t i = 0; i < qualified.size(); ++i) {
    char c = qualified[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
      // In "a::B<c::D>" the cut ends at 3, giving "B<c::D>": the inner "::" sits at depth 1.
      cut = i + 2;
      ++i;
    }
  }
  return qualified.substr(cut);
}

std::string DemangledName(const char* mangled) {
  int status = 0;
  // The result is malloc'd, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

}  // namespace engine
