#pragma once
#include <cstddef>

namespace durar {

/// What the house-ads client accepts from the network: timeouts, size caps and field lengths. Everything
/// over a cap is refused with a log line.
struct TaloADLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t listBytes = 64 * 1024;
  std::size_t pictureBytes = 2 * 1024 * 1024;
  /// A banner picture is decoded only when its PNG or JPEG header promises no more than this.
  int pictureMaxWidth = 1024;
  int pictureMaxHeight = 512;
  /// Longest picture address or link, and longest report tag, in bytes.
  std::size_t addressBytes = 2048;
  std::size_t tagBytes = 64;
};

}  // namespace durar
