// libFuzzer entry: bytes as an art-library file, through the reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/library/SymbolReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<rt::SymbolSpec> specs;
  std::vector<std::string> problems;
  rt::SymbolReader::readText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", specs,
                             problems);
  return 0;
}
