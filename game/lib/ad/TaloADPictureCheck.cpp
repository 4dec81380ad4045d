#include "game/lib/ad/TaloADPictureCheck.hpp"

#include <cstdio>
#include <cstring>

namespace durar {

namespace {

using Result = TaloADPictureCheck::Result;

constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t bigEndian16(const unsigned char* p) { return (std::uint32_t{p[0]} << 8) | p[1]; }

Result refused(Result r, std::string why) {
  r.ok = false;
  r.why = std::move(why);
  return r;
}

std::string hex(std::size_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%zX", value);
  return text;
}

/// Empty when the picture's size is within the caps.
std::string sizeProblem(const Result& r, int maxWidth, int maxHeight) {
  if (r.width >= 1 && r.height >= 1 && r.width <= static_cast<std::uint32_t>(maxWidth) &&
      r.height <= static_cast<std::uint32_t>(maxHeight))
    return {};
  return "its size " + std::to_string(r.width) + "x" + std::to_string(r.height) + " is not within 1x1 to " +
         std::to_string(maxWidth) + "x" + std::to_string(maxHeight);
}

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

/// Bit depths the PNG format allows for each colour type.
bool pngDepthFits(unsigned colourType, unsigned depth) {
  switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
  }
}

Result checkPng(const unsigned char* p, std::size_t size, int maxWidth, int maxHeight) {
  Result r;
  r.type = "PNG";
  std::size_t at = sizeof PNG_SIGNATURE;
  int chunks = 0;
  bool seenData = false, dataEnded = false;
  for (;;) {
    const std::string number = "chunk " + std::to_string(chunks + 1);
    if (size - at < 12) return refused(r, "the file ends before its IEND chunk, in " + number);
    const std::uint32_t length = bigEndian32(p + at);
    const unsigned char* type = p + at + 4;
    if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3]))
      return refused(r, number + " at byte " + std::to_string(at) + " has no chunk type");
    const std::string name(reinterpret_cast<const char*>(type), 4);
    const std::size_t left = size - at - 12;
    // The fault this walk exists for: a length past the end, which libpng skips over for ever.
    if (length > 0x7FFFFFFFu || length > left)
      return refused(r, number + " (" + name + ") claims " + std::to_string(length) + " bytes, but " +
                            std::to_string(left) + " are left");
    if (++chunks > TaloADPictureCheck::MAX_PNG_CHUNKS)
      return refused(r, "it has more than " + std::to_string(TaloADPictureCheck::MAX_PNG_CHUNKS) + " chunks");
    const unsigned char* data = type + 4;
    if (chunks == 1) {
      if (name != "IHDR" || length != 13) return refused(r, "its first chunk is not a 13-byte IHDR");
      r.width = bigEndian32(data);
      r.height = bigEndian32(data + 4);
      const unsigned depth = data[8], colourType = data[9];
      if (!pngDepthFits(colourType, depth) || data[10] != 0 || data[11] != 0 || data[12] > 1)
        return refused(r, "its IHDR gives a format PNG does not have");
      if (std::string why = sizeProblem(r, maxWidth, maxHeight); !why.empty()) return refused(r, why);
    } else if (name == "IHDR") {
      return refused(r, "it has a second IHDR, as " + number);
    } else if (name == "IDAT") {
      if (dataEnded) return refused(r, "its IDAT chunks are split by another chunk");
      seenData = true;
    } else if (name == "IEND") {
      if (!seenData) return refused(r, "it reaches IEND with no IDAT chunk");
      r.length = at + 12 + length;
      r.ok = true;
      return r;
    } else if (seenData) {
      dataEnded = true;
    }
    at += 12 + length;
  }
}

bool isFrameHeader(unsigned char marker) {
  // SOF0 to SOF15, but C4 (DHT), C8 (JPG) and CC (DAC) are other segments.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isRestart(unsigned char marker) { return marker >= 0xD0 && marker <= 0xD7; }

/// Where the entropy-coded data that starts at `at` ends: at the next marker that is neither a stuffed zero
/// nor a restart. `size` when the file ends first.
std::size_t scanEnd(const unsigned char* p, std::size_t size, std::size_t at) {
  while (at < size) {
    const void* ff = std::memchr(p + at, 0xFF, size - at);
    if (!ff) return size;
    at = static_cast<std::size_t>(static_cast<const unsigned char*>(ff) - p);
    if (at + 1 >= size) return size;
    const unsigned char next = p[at + 1];
    if (next == 0x00 || isRestart(next)) {
      at += 2;
    } else if (next == 0xFF) {
      ++at;  // fill before a marker
    } else {
      return at;
    }
  }
  return size;
}

Result checkJpeg(const unsigned char* p, std::size_t size, int maxWidth, int maxHeight) {
  Result r;
  r.type = "JPG";
  std::size_t at = 2;
  int segments = 0, scans = 0;
  bool frame = false;
  for (;;) {
    if (at >= size) return refused(r, "the file ends before its end marker");
    if (p[at] != 0xFF) return refused(r, "byte " + std::to_string(at) + " should start a marker");
    while (at + 1 < size && p[at + 1] == 0xFF) ++at;  // fill bytes
    if (size - at < 2) return refused(r, "the file ends before its end marker");
    const unsigned char marker = p[at + 1];
    const std::string name = "marker FF" + hex(marker);
    if (marker == 0xD9) {
      if (scans == 0) return refused(r, "it ends before any scan");
      r.length = at + 2;
      r.ok = true;
      return r;
    }
    if (marker == 0xD8 || marker == 0x00 || marker == 0x01 || isRestart(marker))
      return refused(r, name + " at byte " + std::to_string(at) + " is out of place");
    if (++segments > TaloADPictureCheck::MAX_JPEG_SEGMENTS)
      return refused(r, "it has more than " + std::to_string(TaloADPictureCheck::MAX_JPEG_SEGMENTS) + " segments");
    if (size - at < 4) return refused(r, "the file ends inside the segment of " + name);
    const std::size_t length = bigEndian16(p + at + 2);
    const std::size_t left = size - at - 2;
    if (length < 2 || length > left)
      return refused(r, "the segment of " + name + " claims " + std::to_string(length) + " bytes, but " +
                            std::to_string(left) + " are left");
    const unsigned char* data = p + at + 4;
    const std::size_t dataLength = length - 2;
    if (isFrameHeader(marker)) {
      if (frame) return refused(r, "it has a second frame header");
      if (dataLength < 6) return refused(r, "its frame header is too short");
      r.height = bigEndian16(data + 1);
      r.width = bigEndian16(data + 3);
      const std::size_t components = data[5];
      if (components < 1 || components > 4 || dataLength != 6 + 3 * components)
        return refused(r, "its frame header lists " + std::to_string(components) + " components in " +
                              std::to_string(length) + " bytes");
      if (std::string why = sizeProblem(r, maxWidth, maxHeight); !why.empty()) return refused(r, why);
      frame = true;
    } else if (marker == 0xDA) {
      if (!frame) return refused(r, "a scan comes before the frame header");
      if (++scans > TaloADPictureCheck::MAX_JPEG_SCANS)
        return refused(r, "it has more than " + std::to_string(TaloADPictureCheck::MAX_JPEG_SCANS) + " scans");
      const std::size_t components = dataLength ? data[0] : 0;
      if (components < 1 || components > 4 || dataLength != 4 + 2 * components)
        return refused(r, "scan " + std::to_string(scans) + " has a header of the wrong length");
      at = scanEnd(p, size, at + 2 + length);
      if (at >= size) return refused(r, "the file ends inside scan " + std::to_string(scans));
      continue;
    }
    at += 2 + length;
  }
}

}  // namespace

Result TaloADPictureCheck::check(std::string_view bytes, int maxWidth, int maxHeight) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  // The format is told by the bytes, never by the address or the server's word.
  if (size >= sizeof PNG_SIGNATURE && std::memcmp(p, PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0)
    return checkPng(p, size, maxWidth, maxHeight);
  if (size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) return checkJpeg(p, size, maxWidth, maxHeight);
  return refused({}, "it is neither a PNG nor a JPEG picture");
}

}  // namespace durar
