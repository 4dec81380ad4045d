#include "game/lib/ad/TaloADPicture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <exception>

namespace durar {

namespace {

constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::shared_ptr<rt::BitmapData> TaloADPicture::decode(std::string_view bytes, const TaloADLimits& limits,
                                                      std::string& why) {
  if (bytes.size() > limits.pictureBytes) {
    why = "the picture is larger than " + std::to_string(limits.pictureBytes) + " bytes";
    return nullptr;
  }
  // The first chunk of a PNG is always IHDR: width and height at bytes 16 to 23.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 33 || std::memcmp(p, PNG_SIGNATURE, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) {
    why = "it is not a PNG picture";
    return nullptr;
  }
  std::uint32_t width = bigEndian(p + 16), height = bigEndian(p + 20);
  if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(limits.pictureMaxWidth) ||
      height > static_cast<std::uint32_t>(limits.pictureMaxHeight)) {
    why = "its size " + std::to_string(width) + "x" + std::to_string(height) + " is over " +
          std::to_string(limits.pictureMaxWidth) + "x" + std::to_string(limits.pictureMaxHeight);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!surface) {
    why = std::string("it could not be decoded: ") + IMG_GetError();
    return nullptr;
  }
  std::shared_ptr<rt::BitmapData> picture;
  try {
    picture = std::make_shared<rt::BitmapData>(surface);
  } catch (const std::exception& e) {
    why = e.what();
    return nullptr;
  }
  if (picture->pixelWidth() != static_cast<int>(width) || picture->pixelHeight() != static_cast<int>(height)) {
    why = "it decoded to another size than its header says";
    return nullptr;
  }
  return picture;
}

}  // namespace durar
