#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/library/SymbolSpec.hpp"

namespace rt {

/// Reads art-library files (assets/README.md) into symbol specs.
///
/// Every problem becomes one line, "FILE: SYMBOL/WHERE: what is wrong". A symbol or child that cannot be
/// used is left out and the rest of the file kept; an unknown field is reported and ignored.
class SymbolReader {
 public:
  /// Deepest nesting of arrays and objects a file may have; the game's files need about ten.
  static constexpr int MAX_DEPTH = 64;

  /// Reads one file. False, with a problem naming the file, when it cannot be read, is not JSON (or holds
  /// a number no double can hold, or nests deeper than MAX_DEPTH) or is not of the expected shape; nothing
  /// of it is kept then.
  static bool readFile(const std::string& path, std::vector<SymbolSpec>& out, std::vector<std::string>& problems);
  /// Reads a file's text, as readFile does once it has the bytes; `fileName` names it as in read().
  static bool readText(std::string_view text, const std::string& fileName, std::vector<SymbolSpec>& out,
                       std::vector<std::string>& problems);
  /// Reads a parsed document; `fileName` names it in problems and in each spec's `file`.
  static bool read(const nlohmann::json& doc, const std::string& fileName, std::vector<SymbolSpec>& out,
                   std::vector<std::string>& problems);
};

}  // namespace rt
