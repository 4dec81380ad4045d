#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "game/lib/ad/TaloADLimits.hpp"
#include "runtime/display/BitmapData.hpp"

namespace durar {

/// Turns a downloaded banner picture into a bitmap. Banners are PNG or JPEG, told apart by their bytes; the
/// header's size is checked against the caps before anything is decoded, so a small file that would unpack
/// into a huge picture is refused.
class TaloADPicture {
 public:
  TaloADPicture() = delete;

  /// The picture, or null with the reason in `why`.
  static std::shared_ptr<rt::BitmapData> decode(std::string_view bytes, const TaloADLimits& limits, std::string& why);
};

}  // namespace durar
