#include "game/lib/ad/TaloADPicture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <exception>

#include "game/lib/ad/TaloADPictureCheck.hpp"

namespace durar {

std::shared_ptr<rt::BitmapData> TaloADPicture::decode(std::string_view bytes, const TaloADLimits& limits,
                                                      std::string& why) {
  if (bytes.size() > limits.pictureBytes) {
    why = "the picture is larger than " + std::to_string(limits.pictureBytes) + " bytes";
    return nullptr;
  }
  const TaloADPictureCheck::Result header =
      TaloADPictureCheck::check(bytes, limits.pictureMaxWidth, limits.pictureMaxHeight);
  if (!header.ok) {
    why = header.why;
    return nullptr;
  }
  const std::uint32_t width = header.width, height = header.height;
  // The decoder reads no further than the end the walk reached.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(header.length));
  SDL_Surface* surface = rw ? IMG_LoadTyped_RW(rw, 1, header.type) : nullptr;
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
