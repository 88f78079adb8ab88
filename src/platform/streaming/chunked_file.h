#pragma once
// A file read a bounded piece at a time, so that reading a large level costs several frames of a
// few kilobytes each instead of one long frame.
// - Open() checks the file and takes its size; nothing is read yet.
// - ReadSome(n) appends at most n bytes; the read is finished at the end of the file (a file that
//   grows while it is read is read to its new end).
// - Fraction() only grows: bytes read over the size seen at Open(), below 1 until finished.
// Failures are kept as a message (Error()), never thrown.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine::streaming {

class ChunkedFileRead {
 public:
  // False (with Error()) when the file is missing, not a regular file, or cannot be opened.
  [[nodiscard]] bool Open(const std::filesystem::path& file);
  // Reads up to `bytes` more (at least one); true once the whole file has been read. False with
  // Error() set when reading fails.
  bool ReadSome(std::size_t bytes);

  [[nodiscard]] bool IsOpen() const { return _open; }
  [[nodiscard]] bool Finished() const { return _finished; }
  [[nodiscard]] bool Failed() const { return !_error.empty(); }
  [[nodiscard]] const std::string& Error() const { return _error; }
  [[nodiscard]] std::size_t Size() const { return _size; }
  [[nodiscard]] std::size_t BytesRead() const { return _text.size(); }
  [[nodiscard]] float Fraction() const;
  // The text read so far; the reader is empty afterwards.
  [[nodiscard]] std::string TakeText();

 private:
  std::ifstream _in;
  std::string _text;
  std::size_t _size = 0;
  bool _open = false;
  bool _finished = false;
  std::string _error;
};

}  // namespace engine::streaming
