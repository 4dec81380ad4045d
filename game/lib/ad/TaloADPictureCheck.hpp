#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace durar {

/// Walks the structure of a downloaded PNG or JPEG before any decoder sees it. Decoders trust the lengths a
/// file gives: libpng, read through SDL_image, keeps skipping a chunk that claims more bytes than arrived and
/// never returns. The walk proves every chunk or segment lies within the bytes, that the picture's end is
/// reached, and that its size is within the caps; the decoder is then given only the bytes up to that end.
class TaloADPictureCheck {
 public:
  /// Most chunks a PNG may have; an encoder's IDAT chunks of 8 KiB fill 2 MiB with 256.
  static constexpr int MAX_PNG_CHUNKS = 4096;
  /// Most marker segments a JPEG may have before its end.
  static constexpr int MAX_JPEG_SEGMENTS = 1024;
  /// Most scans a JPEG may have; a progressive picture has about ten, and each scan costs a pass over it.
  static constexpr int MAX_JPEG_SCANS = 64;

  struct Result {
    bool ok = false;
    const char* type = nullptr;  // SDL_image's name of the format: "PNG" or "JPG"
    std::uint32_t width = 0, height = 0;
    std::size_t length = 0;  // bytes from the start to the end of the picture's last chunk or marker
    std::string why;         // when not ok
  };

  TaloADPictureCheck() = delete;

  /// The picture's format, size and length, or why it is refused.
  static Result check(std::string_view bytes, int maxWidth, int maxHeight);
};

}  // namespace durar
