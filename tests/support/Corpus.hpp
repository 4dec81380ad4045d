#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestApp.hpp"

namespace rt::test {

/// The files of one fuzz target's seed corpus (tests/fuzz/corpus/NAME), in name order; the unit tests run
/// each through its reader too.
inline std::vector<std::filesystem::path> corpusFiles(const std::string& name) {
  const std::filesystem::path corpus = std::filesystem::path(sourceDir()) / "tests/fuzz/corpus" / name;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace rt::test
