#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/lib/ad/TaloADLimits.hpp"
#include "runtime/display/BitmapData.hpp"

namespace durar {

/// Turns a downloaded banner picture into a bitmap. Banners are PNG or JPEG, told apart by their bytes; their
/// structure and size are checked (TaloADPictureCheck) before anything is decoded, so neither a small file
/// that would unpack into a huge picture nor one whose lengths point past its end reaches the decoder.
class TaloADPicture {
 public:
  TaloADPicture() = delete;

  /// The picture, or null with the reason in `why`.
  static std::shared_ptr<rt::BitmapData> decode(std::string_view bytes, const TaloADLimits& limits, std::string& why);
};

}  // namespace durar
