#pragma once
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TestApp.hpp"

namespace rt::test {

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline nlohmann::json readJson(const std::string& path) { return nlohmann::json::parse(readFile(path)); }

/// The first object with this instance name in a dumped display tree, depth first; null when none.
inline const nlohmann::json* findNamed(const nlohmann::json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (node.contains("children"))
    for (const auto& child : node["children"])
      if (const auto* found = findNamed(child, name)) return found;
  return nullptr;
}

/// The object at a path of instance names ("main/sceneMain/content") below `node` in a dumped display tree,
/// each name a child of the one before; null when there is none.
inline const nlohmann::json* findPath(const nlohmann::json& node, const std::string& path) {
  const nlohmann::json* at = &node;
  for (std::size_t start = 0; at && start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, slash - start);
    const nlohmann::json* next = nullptr;
    if (at->contains("children"))
      for (const auto& child : (*at)["children"])
        if (child.value("name", "") == part) {
          next = &child;
          break;
        }
    at = next;
    start = slash + 1;
  }
  return at;
}

/// Runs the real `durar` executable in a temporary folder of its own, with no standard input.
class Executable : public ::testing::Test {
 protected:
  struct Result {
    int status = -1;
    std::string out, err;
  };
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  /// `args` are passed through a shell as written; `env` is prefixed (VAR=value ...).
  /// A headless run fetches its house ads from a closed port on this machine unless told otherwise.
  Result durar(const std::string& args, const std::string& env = "") {
    std::string all = args;
    if (all.find("--headless") != std::string::npos && all.find("--ads-url") == std::string::npos)
      all += " --ads-url " + std::string(kNoAds);
    std::string command = "cd " + quote(dir.str()) + " && " + env + " " + quote(DURAR_EXECUTABLE) + " " + all +
                          " >out.txt 2>err.txt </dev/null";
    int raw = std::system(command.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(dir.str() + "/out.txt");
    r.err = readFile(dir.str() + "/err.txt");
    return r;
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir.str() + "/" + name) << text; }
  std::string path(const std::string& name) const { return dir.str() + "/" + name; }
  /// Copies the run's pictures to DURAR_SHOT_DIR, when it is set, as PREFIX-NAME.png.
  void keepShots(const std::string& prefix) const {
    const char* folder = std::getenv("DURAR_SHOT_DIR");
    if (!folder) return;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(),
                                   std::filesystem::path(folder) / (prefix + "-" + entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
  }
  TempDir dir;
};

}  // namespace rt::test
