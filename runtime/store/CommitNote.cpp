#include "runtime/store/CommitNote.hpp"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace rt {

bool CommitNote::enabled() {
  const char* v = std::getenv("DURAR_NOTE_SAVES");
  return v && std::strcmp(v, "1") == 0;
}

void CommitNote::written(std::string_view area, std::string_view key, const nlohmann::json& value) {
  // One write of the whole line: a kill between two pieces would leave half a note.
  std::string line = "store: committed " + std::string(area) + "/" + std::string(key) + " " + value.dump() + "\n";
  std::cerr.write(line.data(), static_cast<std::streamsize>(line.size())).flush();
}

void CommitNote::cleared(std::string_view area) {
  std::string line = "store: committed " + std::string(area) + " cleared\n";
  std::cerr.write(line.data(), static_cast<std::streamsize>(line.size())).flush();
}

}  // namespace rt
