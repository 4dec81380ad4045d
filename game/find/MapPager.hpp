#pragma once

namespace durar {

/// How a sideways strip of equal pages moves under a finger, as a phone's pager does: the strip follows the
/// finger, resists past the first and last page, and on release settles on a page. A quick flick moves on
/// to the next page in its direction; a slow release settles on the nearest page.
///
/// Page numbers run from 1; page k is centred when the strip stands at x = -(k - 1) × pageWidth.
class MapPager {
 public:
  /// A flick is a release at this speed or more (pixels per millisecond)...
  static constexpr double FLICK_SPEED = 0.3;
  /// ...after the finger travelled at least this far since the press.
  static constexpr double FLICK_DISTANCE = 20;
  /// How far back the pointer's speed is measured at release (milliseconds).
  static constexpr double SPEED_WINDOW_MS = 100;

  MapPager(int pages, double pageWidth);

  int pages() const { return pages_; }
  double pageWidth() const { return pageWidth_; }

  /// The strip x that centres page k (clamped to the pages).
  double stripXOf(int page) const;
  /// The page position (1 for the first, fractional between pages) of a strip x, unclamped.
  double positionOf(double stripX) const;
  /// The nearest page to a strip x, clamped to the pages.
  int nearestPage(double stripX) const;

  /// The strip x shown for a drag that would put the strip at `rawX`: the same inside the pages, less and
  /// less beyond them (never more than one page width past an end).
  double resist(double rawX) const;
  /// The raw drag position that `resist` shows at `stripX` (its inverse).
  double unresist(double stripX) const;

  /// The page a release settles on. `stripX` is where the strip stands, `travel` how far the pointer moved
  /// since the press and `speed` its speed at release (pixels per millisecond; negative to the left).
  int settlePage(double stripX, double travel, double speed) const;
  /// Whether a release with this travel and speed is a flick.
  static bool isFlick(double travel, double speed);
  /// Seconds for the strip to settle from `fromX` to `toX`: a flick carries its speed into the settle (the
  /// default curve starts at three times its mean speed), anything else takes the full time.
  static double settleSeconds(double fromX, double toX, double speed);
  static constexpr double SETTLE_SECONDS = 0.5;
  static constexpr double MIN_SETTLE_SECONDS = 0.2;

 private:
  double firstX() const { return 0; }
  double lastX() const;
  int clampPage(int page) const;

  int pages_;
  double pageWidth_;
};

}  // namespace durar
