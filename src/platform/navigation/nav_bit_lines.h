#pragma once
// Walkability as lines of bits, so that a straight scan tests 64 cells at once: the grid keeps one
// set with a line per row (bit = column) and one with a line per column (bit = row). A set bit is
// a walkable cell; everything outside the lines (before the first, after the last, past the end)
// reads as blocked.
#include <cstdint>
#include <vector>

namespace engine::navigation {

class NavBitLines {
 public:
  // `lines` lines of `length` cells, all blocked.
  void Reset(int lines, int length);
  void Set(int line, int pos, bool walkable);
  [[nodiscard]] bool Get(int line, int pos) const {
    if (line < 0 || line >= _lines || pos < 0 || pos >= _length) return false;
    return (Line(line)[pos >> 6] >> (pos & 63)) & 1u;
  }

  // Where a straight jump along `line` that starts at `pos` (stepping by `dir`, +1 or -1) stops:
  // the first position at which a neighbouring line opens (walkable there, blocked one step
  // back), or `goal` (-1 for none). -1 when a blocked cell or the end of the line comes first.
  [[nodiscard]] int Jump(int line, int pos, int dir, int goal) const;

 private:
  // Line -1 and line `_lines` exist and stay blocked, so neighbours need no bounds test.
  [[nodiscard]] const std::uint64_t* Line(int line) const {
    return &_bits[static_cast<std::size_t>(line + 1) * static_cast<std::size_t>(_words)];
  }

  int _lines = 0;
  int _length = 0;
  int _words = 0;
  std::vector<std::uint64_t> _bits;
};

}  // namespace engine::navigation
