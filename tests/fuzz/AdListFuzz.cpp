// libFuzzer entry: bytes as a house-ads list, read for both link columns.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/lib/ad/TaloADList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const durar::TaloADLimits limits;
  for (int column : {0, 6}) {
    auto list = durar::TaloADList::read(text, column, limits);
    if (!list) continue;
    // What the client relies on: a count it can use, and fields within their caps.
    if (list->count < 1 || list->count > 6 || list->ads.size() > static_cast<std::size_t>(list->count)) __builtin_trap();
    for (const auto& ad : list->ads)
      if (ad.img.size() > limits.addressBytes || ad.link.size() > limits.addressBytes || ad.tag.size() > limits.tagBytes)
        __builtin_trap();
  }
  return 0;
}
