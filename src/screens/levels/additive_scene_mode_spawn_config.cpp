/*
 * Picks the scene name for a level number and converts the list to and from text. GetWithShuffle
 * makes the shuffle itself when none fits the list's length, so it also works before Init.
 * ApplyConfigFromString changes just the names and leaves that rebuild to the next lookup.
 */
#include "screens/levels/additive_scene_mode_spawn_config.h"

#include "platform/content/field_reader.h"

namespace mh {

void AdditiveSceneModeSpawnConfig::ReadFields(engine::content::FieldReader& reader) {
  reader.Enum("SwitchMode", SwitchMode, 2);
  ReadShuffleStart(reader, "_shuffleStartId", _shuffleStartId);
  // A name holding the separator would come back from the text form as two scenes.
  ReadLevelEntries(reader, "SceneNames", SceneNames, ";");
}

bool AdditiveSceneModeSpawnConfig::ReportIfEmpty() const {
  if (!SceneNames.empty()) return false;
  LogLevelListError(DebugName(), "the scene list is empty, no level to spawn");
  return true;
}

void AdditiveSceneModeSpawnConfig::Init() {
  if (ReportIfEmpty()) return;
  _overfill.Init(_shuffleStartId, static_cast<int>(SceneNames.size()));
}

std::string AdditiveSceneModeSpawnConfig::GetWithShuffle(int level) {
  if (ReportIfEmpty()) return {};
  const int n = static_cast<int>(SceneNames.size());
  level = CheckedLevelNumber(level, DebugName());
  // A list replaced by configuration may have another length: the shuffle is made anew for it.
  if (!_overfill.IsReadyFor(n)) Init();
  // The shuffle deals in positions, not names, so a replacement list of equal length keeps the
  // running shuffle.
  return SceneNames[_overfill.Entry(level, n)];
}

std::string AdditiveSceneModeSpawnConfig::ToConfigString() const {
  std::string text;
  for (const std::string& name : SceneNames) text += name + ";";
  return text;
}

namespace {
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}
}  // namespace

void AdditiveSceneModeSpawnConfig::ApplyConfigFromString(std::string_view text) {
  std::vector<std::string> names;
  std::size_t begin = 0;
  // With "a; b;" the parts are "a", "b" and an empty one at begin 5, the text's size; begin then
  // becomes 6 and the loop ends.
  while (begin <= text.size()) {
    std::size_t end = text.find(';', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = Trim(text.substr(begin, end - begin));
    if (!part.empty()) names.emplace_back(part);
    begin = end + 1;
  }
  if (!names.empty()) SceneNames = std::move(names);
}

}  // namespace mh
