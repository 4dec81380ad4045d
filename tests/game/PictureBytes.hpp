#pragma once
#include <cstdint>
#include <string>

namespace durar::test {

/// PNG's CRC-32 (the one zlib computes), over `bytes`.
inline std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline std::string bigEndian32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

/// One PNG chunk with its CRC; its length field says `length`, or the data's true length when left out.
inline std::string pngChunk(const std::string& type, const std::string& data, std::int64_t length = -1) {
  const auto said = static_cast<std::uint32_t>(length < 0 ? static_cast<std::int64_t>(data.size()) : length);
  return bigEndian32(said) + type + data + bigEndian32(crc32(type + data));
}

/// `png` with `chunk` put right after its IHDR (which ends at byte 33).
inline std::string afterHeader(const std::string& png, const std::string& chunk) {
  return png.substr(0, 33) + chunk + png.substr(33);
}

}  // namespace durar::test
