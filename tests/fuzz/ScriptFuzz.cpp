// libFuzzer entry: bytes as a headless script, through the parser and its error report.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/app/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const rt::Script script = rt::Script::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)script.errorReport("fuzz.txt");
  for (const rt::ScriptCommand& c : script.commands()) {
    // The driver trusts these: a command's times are within a day, a zoom factor above 0.
    if (!(c.ms >= 0 && c.ms <= rt::Script::MAX_MS) || !(c.factor > 0) || c.line < 1) __builtin_trap();
  }
  return 0;
}
