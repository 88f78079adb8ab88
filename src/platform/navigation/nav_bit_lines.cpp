/*
 * Stores walkability as packed bits and scans along a line a whole word at a time. Reset sizes the
 * lines and blocks them, Set then opens or closes single cells, and Jump reads a line together
 * with its two neighbours. The spare blocked lines at both ends let Jump read those neighbours for
 * the first and last line too.
 */
#include "platform/navigation/nav_bit_lines.h"

#include <bit>

namespace engine::navigation {

void NavBitLines::Reset(int lines, int length) {
  _lines = lines;
  _length = length;
  _words = (length + 63) / 64;
  _bits.assign(static_cast<std::size_t>(lines + 2) * static_cast<std::size_t>(_words), 0);
}

void NavBitLines::Set(int line, int pos, bool walkable) {
  std::uint64_t& word = _bits[static_cast<std::size_t>(line + 1) * static_cast<std::size_t>(_words) +
                              static_cast<std::size_t>(pos >> 6)];
  const std::uint64_t bit = std::uint64_t{1} << (pos & 63);
  word = walkable ? (word | bit) : (word & ~bit);
}

int NavBitLines::Jump(int line, int pos, int dir, int goal) const {
  if (pos < 0 || pos >= _length) return -1;
  const std::uint64_t* here = Line(line);
  const std::uint64_t* a = Line(line - 1);
  const std::uint64_t* b = Line(line + 1);
  int w = pos >> 6;
  if (dir > 0) {
    // Hides the bits before pos in the first word only, so pos itself can already be a stop.
    std::uint64_t from = ~std::uint64_t{0} << (pos & 63);
    for (; w < _words; ++w, from = ~std::uint64_t{0}) {
      // Open at bit i: walkable at i, blocked at i - 1 (the last bit of the word before).
      const std::uint64_t backA = (a[w] << 1) | (w > 0 ? a[w - 1] >> 63 : 0);
      const std::uint64_t backB = (b[w] << 1) | (w > 0 ? b[w - 1] >> 63 : 0);
      // A neighbour blocked at 2 and walkable at 3 has bit 3 set but its shifted copy clear, which
      // makes 3 a stop.
      std::uint64_t stop = ((a[w] & ~backA) | (b[w] & ~backB)) & from;
      if (goal >= 0 && (goal >> 6) == w && goal >= pos) stop |= std::uint64_t{1} << (goal & 63);
      const std::uint64_t blocked = ~here[w] & from;
      if (const std::uint64_t any = stop | blocked) {
        const int i = std::countr_zero(any);
        // The nearest event decides, and a blocked cell wins over a stop at the same bit.
        return (blocked >> i) & 1u ? -1 : w * 64 + i;
      }
    }
    return -1;
  }
  // Keeps the bits up to pos: 2 gives binary 111. Bit 63 is handled apart because shifting a
  // 64-bit value by 64 is undefined.
  std::uint64_t from = (pos & 63) == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << ((pos & 63) + 1)) - 1;
  for (; w >= 0; --w, from = ~std::uint64_t{0}) {
    // Open at bit i: walkable at i, blocked at i + 1 (the first bit of the word after).
    const std::uint64_t backA = (a[w] >> 1) | (w + 1 < _words ? a[w + 1] << 63 : 0);
    const std::uint64_t backB = (b[w] >> 1) | (w + 1 < _words ? b[w + 1] << 63 : 0);
    std::uint64_t stop = ((a[w] & ~backA) | (b[w] & ~backB)) & from;
    if (goal >= 0 && (goal >> 6) == w && goal <= pos) stop |= std::uint64_t{1} << (goal & 63);
    const std::uint64_t blocked = ~here[w] & from;
    if (const std::uint64_t any = stop | blocked) {
      // Scanning down, the highest set bit is the nearest one.
      const int i = 63 - std::countl_zero(any);
      return (blocked >> i) & 1u ? -1 : w * 64 + i;
    }
  }
  return -1;
}

}  // namespace engine::navigation
