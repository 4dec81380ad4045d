#pragma once
#include <memory>
#include <string>

#include "game/lib/display/ParentGate.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/display/Container.hpp"

namespace durar::test {

/// The first parental gate in the tree under `root`, depth first, or null.
inline std::shared_ptr<ParentGate> findGate(const rt::DisplayObject& root) {
  const auto* container = dynamic_cast<const rt::Container*>(&root);
  if (!container) return nullptr;
  for (int i = 0; i < container->numChildren(); ++i) {
    auto child = container->getChildAt(i);
    if (auto gate = std::dynamic_pointer_cast<ParentGate>(child)) return gate;
    if (auto inside = findGate(*child)) return inside;
  }
  return nullptr;
}

/// A press and release at the middle of what the player sees of `object`.
inline void tapMiddle(rt::App& app, const rt::DisplayObject& object) {
  auto box = object.getBounds(nullptr);
  rt::Point middle{box.x + box.width / 2, box.y + box.height / 2};
  app.input().press(middle);
  app.input().release(middle);
}

/// Taps the keys of `digits` on the gate's keypad, as a player would.
inline void typeOnGate(rt::App& app, const ParentGate& gate, const std::string& digits) {
  for (char d : digits) tapMiddle(app, *gate.keys[static_cast<std::size_t>(d - '0')]);
}

inline std::string rightAnswer(const ParentGate& gate) { return std::to_string(gate.sum().answer()); }
/// An answer of the right length that is not the right one.
inline std::string wrongAnswer(const ParentGate& gate) {
  const int answer = gate.sum().answer();
  return std::to_string(answer % 10 == 9 ? answer - 1 : answer + 1);
}
/// An answer that differs from the right one in its first digit only.
inline std::string wrongFirstDigit(const ParentGate& gate) {
  std::string digits = rightAnswer(gate);
  digits[0] = digits[0] == '9' ? '1' : static_cast<char>(digits[0] + 1);
  return digits;
}

}  // namespace durar::test
