#pragma once
#include <memory>

#include "runtime/display/Clip.hpp"
#include "runtime/display/TextField.hpp"

namespace durar {

/// A counter badge made from the art's "NumCount": one text field `txt` showing a count.
class NumCount : public rt::Clip {
 public:
  /// A badge from the art library.
  static std::shared_ptr<NumCount> create();

  /// Shows the count as decimal text.
  void setCount(int count);
  /// The text field (an empty one when the art has none).
  std::shared_ptr<rt::TextField> txt();

  std::string className() const override { return "NumCount"; }
};

}  // namespace durar
