#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/lib/ad/TaloADLimits.hpp"

namespace durar {

/// One house-ads list ("zovAD.xml") as the client uses it: its count, whether pictures are to be loaded, and
/// the advertisements that can be shown, each with the link of this run's column and its report tag.
///
/// The reader takes nothing from the document but these fields, as text or CDATA: no DOCTYPE, no entities
/// beyond the five XML ones and character references, no processing instructions.
class TaloADList {
 public:
  struct Ad {
    int index = 0;  // k of img<k>, sql<k> and of the link url<k + column>
    std::string img, link, tag;
  };

  /// Reads a list; nothing, with a log line saying why, when it is too large, not well-formed, empty, or its
  /// `count` is not a whole number from 1 to 6. An advertisement whose picture address is not http(s), or
  /// whose fields are over their caps, is left out with a log line. `linkColumn` is 0 (Android) or 6 (iOS).
  static std::optional<TaloADList> read(std::string_view document, int linkColumn, const TaloADLimits& limits);
  /// The text of `count` as a whole number from 1 to 6 (surrounding blanks and leading zeros allowed), or
  /// nothing.
  static std::optional<int> parseCount(std::string_view text);

  int count = 0;
  /// True when `network` is exactly "Networking": only then are pictures loaded.
  bool networking = false;
  /// The usable advertisements, in list order.
  std::vector<Ad> ads;
};

}  // namespace durar
