#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The question for grown-ups in front of everything that leaves the game or erases progress: a card over
/// the dimmed screen with a sum written in digits ("47 + 8 = ?") and a keypad of the ten digits. The answer
/// has two digits, so tapping at random passes one time in a hundred, while a grown-up passes with two
/// taps. The right answer closes the card and runs the action; a wrong answer or the close button closes it
/// and nothing happens. The screen underneath takes no press while the card is open and is as it was after.
///
/// The sums come from the run's seed: the k-th gate of a run with seed N always asks `sumFor(N, k)`, however
/// much else of the run draws random numbers, so a headless script can be written for a seed and answered by
/// tapping `.../parentGate/key_D` (the dump shows `sum_txt` and the keys).
class ParentGate : public rt::Clip {
 public:
  /// What the gate stands in front of; it says so on the card.
  enum class Reason { Leave, Reset };
  struct Sum {
    int a = 0, b = 0;
    int answer() const { return a + b; }
  };

  static constexpr double CARD_W = 840, CARD_H = 620;
  static constexpr double KEY_SIZE = 104, KEY_GAP = 24, KEYS_Y = 330;
  /// Between the two rows the gap is wider by the keys' lip, which hangs 8 px below each face.
  static constexpr double KEY_ROW_GAP = KEY_GAP + 8;

  /// The build setting "parentGate": on unless it is "off".
  static bool onInBuild();
  /// The sum of the `ordinal`-th gate (from 1) of a run with this seed: a from 11 to 79, b from 2 to 9.
  static Sum sumFor(std::uint64_t seed, int ordinal);

  /// Opens a gate over all that `host` shows (the device's view of the stage, in host coordinates) and runs
  /// `onPass` once if the right answer is given. With `on` false there is no question: `onPass` runs now and
  /// null is returned. While a gate is open on `host`, another ask is dropped and the open gate is returned.
  static std::shared_ptr<ParentGate> ask(rt::Container& host, Reason reason, const std::string& language, bool on,
                                         std::function<void()> onPass);

  /// Use ask(); public for std::make_shared.
  ParentGate(Reason reason, const std::string& language, Sum sum, std::function<void()> onPass);
  ~ParentGate() override;

  const Sum& sum() const { return sum_; }
  Reason reason() const { return reason_; }
  /// The digits tapped so far.
  const std::string& typed() const { return typed_; }

  std::shared_ptr<rt::Shape> veil;
  std::array<std::shared_ptr<rt::SimpleButton>, 10> keys;
  std::shared_ptr<rt::SimpleButton> close_btn;
  std::shared_ptr<rt::TextField> sum_txt;

  std::string className() const override { return "ParentGate"; }

 private:
  void coverView();
  void digit(int d);
  void showSum();
  /// Takes the gate off its host; runs the action afterwards when `passed`.
  void finish(bool passed);

  Reason reason_;
  Sum sum_;
  std::string typed_;
  std::function<void()> onPass_;
  bool finished_ = false;
  rt::Connections listeners_;
};

}  // namespace durar
