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

std::uint32_t bigEndian16(const unsigned char* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

struct Header {
  const char* type = nullptr;  // SDL_image's name of the format: "PNG" or "JPG"
  std::uint32_t width = 0, height = 0;
};

/// A PNG's size: its first chunk is always IHDR, with width and height at bytes 16 to 23.
bool pngHeader(const unsigned char* p, std::size_t size, Header& out) {
  if (size < 33 || std::memcmp(p, PNG_SIGNATURE, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
  out = {"PNG", bigEndian(p + 16), bigEndian(p + 20)};
  return true;
}

/// A JPEG's size, from its first start-of-frame segment; the walk over the segments before it is bounded by
/// the file's own length.
bool jpegHeader(const unsigned char* p, std::size_t size, Header& out) {
  if (size < 4 || p[0] != 0xFF || p[1] != 0xD8 || p[2] != 0xFF) return false;
  std::size_t at = 2;
  while (at + 4 <= size) {
    if (p[at] != 0xFF) return false;
    const unsigned char marker = p[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
    const std::size_t length = bigEndian16(p + at + 2);
    if (length < 2) return false;
    // SOF0 to SOF15, except DHT (C4), JPG (C8) and DAC (CC): precision, height, width.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (length < 7 || at + 9 > size) return false;
      out = {"JPG", bigEndian16(p + at + 7), bigEndian16(p + at + 5)};
      return true;
    }
    at += 2 + length;
  }
  return false;
}

}  // namespace

std::shared_ptr<rt::BitmapData> TaloADPicture::decode(std::string_view bytes, const TaloADLimits& limits,
                                                      std::string& why) {
  if (bytes.size() > limits.pictureBytes) {
    why = "the picture is larger than " + std::to_string(limits.pictureBytes) + " bytes";
    return nullptr;
  }
  // The format is told by the bytes, never by the address or the server's word.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  Header header;
  if (!pngHeader(p, bytes.size(), header) && !jpegHeader(p, bytes.size(), header)) {
    why = "it is neither a PNG nor a JPEG picture";
    return nullptr;
  }
  const std::uint32_t width = header.width, height = header.height;
  if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(limits.pictureMaxWidth) ||
      height > static_cast<std::uint32_t>(limits.pictureMaxHeight)) {
    why = "its size " + std::to_string(width) + "x" + std::to_string(height) + " is over " +
          std::to_string(limits.pictureMaxWidth) + "x" + std::to_string(limits.pictureMaxHeight);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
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
