#pragma once
// Running commands from tests (the game binary, sqlite3, xvfb-run) and reading the files they write.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

struct ShellResult {
  int status = -1;     // the exit status; -1 when the command could not run or was killed
  std::string output;  // stdout and stderr together
};

inline ShellResult Shell(const std::string& command) {
  ShellResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int raw = pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// The game binary with these arguments.
inline ShellResult RunGame(const std::string& args) { return Shell(std::string(MURKHOLD_BINARY) + " " + args); }

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testsupport
