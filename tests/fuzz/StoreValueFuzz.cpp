// libFuzzer entry: bytes as the text of one stored value, decoded as the store does and read by the game's
// readers of the persisted keys (pass flags, counts, quiz bests), then copied and written out as a dump does.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/lib/net/TaloSharedObject.hpp"
#include "game/quiz/QuizRecords.hpp"
#include "runtime/store/Store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<nlohmann::json> value = rt::Store::decode(std::string_view(reinterpret_cast<const char*>(data), size));
  const rt::Store::Loaded loaded(value);
  bool wellFormed = false;
  if (durar::TaloSharedObject::flagsFrom(loaded, 17, &wellFormed).size() != 17) __builtin_trap();
  const int hints = durar::TaloSharedObject::countFrom(loaded, 3);
  const int best = durar::QuizRecords::bestOf(loaded);
  if (hints < 0 || best < 0 || best > durar::QuizRecords::FULL_MARKS) __builtin_trap();
  if (value) (void)value->dump();
  return 0;
}
