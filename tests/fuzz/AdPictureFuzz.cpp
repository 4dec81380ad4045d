// libFuzzer entry: bytes as a house-ad picture, through the structural check and the decoder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/lib/ad/TaloADPicture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string why;
  durar::TaloADPicture::decode(std::string_view(reinterpret_cast<const char*>(data), size), durar::TaloADLimits{},
                               why);
  return 0;
}
