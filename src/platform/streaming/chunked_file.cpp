/*
 * Reads a file to its end in pieces of bounded size, gathering the text in memory. Open must
 * succeed before ReadSome reads anything, and an error message, once set, stops further reading.
 * The size seen at Open only guides the reservation, the progress and the check for the end.
 */
#include "platform/streaming/chunked_file.h"

#include <algorithm>

namespace engine::streaming {

bool ChunkedFileRead::Open(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    _error = "no such file";
    return false;
  }
  _size = static_cast<std::size_t>(std::filesystem::file_size(file, error));
  // An unknown size counts as 0: reading still finds the end, and Fraction stays 0 until then.
  if (error) _size = 0;
  _in.open(file, std::ios::binary);
  if (!_in) {
    _error = "cannot open the file";
    return false;
  }
  _text.reserve(_size);
  _open = true;
  return true;
}

bool ChunkedFileRead::ReadSome(std::size_t bytes) {
  if (_finished || !_open || Failed()) return _finished;
  bytes = std::max<std::size_t>(bytes, 1);
  const std::size_t before = _text.size();
  // Grown for the whole request, then cut back to what arrived.
  _text.resize(before + bytes);
  _in.read(_text.data() + before, static_cast<std::streamsize>(bytes));
  const auto got = static_cast<std::size_t>(_in.gcount());
  _text.resize(before + got);
  if (_in.bad()) {
    _error = "reading the file failed";
    return false;
  }
  // A short read is the end; a read that lands exactly on the size looks one byte further.
  if (got < bytes || (_text.size() >= _size && _in.peek() == std::char_traits<char>::eof())) {
    _finished = true;
    _in.close();
  }
  return _finished;
}

float ChunkedFileRead::Fraction() const {
  if (_finished) return 1;
  if (_size == 0) return 0;
  // Never 1 before the end: the file may have grown.
  return std::min(static_cast<float>(_text.size()) / static_cast<float>(_size), 0.999f);
}

std::string ChunkedFileRead::TakeText() {
  std::string out = std::move(_text);
  _text.clear();
  return out;
}

}  // namespace engine::streaming
