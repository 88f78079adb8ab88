#pragma once
// A progress record put into a save folder before the game binary runs on it, written with
// Python's own sqlite3 as another program would, so the game's store shares no code with it.
#include <filesystem>
#include <fstream>
#include <string>

#include "support/shell.h"

namespace testsupport {

// Stores `record` (the record's JSON text) as the saved progress in `saveDir`/prefs.sqlite,
// making the folder when it is missing; the text goes through a file beside the folder.
inline ShellResult StoreProgressRecord(const std::filesystem::path& saveDir, const std::string& record) {
  std::filesystem::create_directories(saveDir);
  const std::filesystem::path text = saveDir.parent_path() / (saveDir.filename().string() + "_record.txt");
  std::ofstream(text, std::ios::binary) << record;
  const std::string script = "import sqlite3,sys; db=sqlite3.connect(sys.argv[1]); "
                             "db.execute('CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)'); "
                             "db.execute('INSERT OR REPLACE INTO prefs VALUES(?,?)', ('MH.PlayerProgress', open(sys.argv[2]).read())); "
                             "db.commit()";
  return Shell("python3 -c \"" + script + "\" " + (saveDir / "prefs.sqlite").string() + " " + text.string());
}

}  // namespace testsupport
