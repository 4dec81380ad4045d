#include "game/find/MapPager.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace durar {

namespace {

// The stiffness of the pull past an end: a pull of one page width shows about a third of a page.
constexpr double PULL = 0.55;

}  // namespace

MapPager::MapPager(int pages, double pageWidth) : pages_(pages), pageWidth_(pageWidth) {
  if (pages < 1 || !(pageWidth > 0))
    throw std::logic_error("MapPager needs at least one page and a page width above 0");
}

double MapPager::lastX() const { return -(pages_ - 1) * pageWidth_; }

int MapPager::clampPage(int page) const { return std::clamp(page, 1, pages_); }

double MapPager::stripXOf(int page) const { return -(clampPage(page) - 1) * pageWidth_; }

double MapPager::positionOf(double stripX) const { return 1 - stripX / pageWidth_; }

int MapPager::nearestPage(double stripX) const {
  return clampPage(static_cast<int>(std::lround(positionOf(stripX))));
}

double MapPager::resist(double rawX) const {
  // The rubber band of phone lists: the pull shows less the further it goes, up to one page width.
  auto band = [this](double over) { return pageWidth_ - pageWidth_ / (over * PULL / pageWidth_ + 1); };
  if (rawX > firstX()) return firstX() + band(rawX - firstX());
  if (rawX < lastX()) return lastX() - band(lastX() - rawX);
  return rawX;
}

double MapPager::unresist(double stripX) const {
  auto unband = [this](double shown) {
    shown = std::min(shown, pageWidth_ * 0.999);
    return (pageWidth_ / (pageWidth_ - shown) - 1) * pageWidth_ / PULL;
  };
  if (stripX > firstX()) return firstX() + unband(stripX - firstX());
  if (stripX < lastX()) return lastX() - unband(lastX() - stripX);
  return stripX;
}

bool MapPager::isFlick(double travel, double speed) {
  return std::abs(travel) >= FLICK_DISTANCE && std::abs(speed) >= FLICK_SPEED;
}

int MapPager::settlePage(double stripX, double travel, double speed) const {
  if (!isFlick(travel, speed)) return nearestPage(stripX);
  // A flick goes on to the next page boundary in its direction, however little of the way the strip went.
  const double position = positionOf(stripX);
  const double eps = 1e-6;
  int page = speed < 0 ? static_cast<int>(std::floor(position + eps)) + 1
                       : static_cast<int>(std::ceil(position - eps)) - 1;
  return clampPage(page);
}

double MapPager::settleSeconds(double fromX, double toX, double speed) {
  const double distance = std::abs(toX - fromX);
  if (std::abs(speed) < FLICK_SPEED || distance < 1) return SETTLE_SECONDS;
  const double seconds = 3 * distance / std::abs(speed) / 1000;
  return std::clamp(seconds, MIN_SETTLE_SECONDS, SETTLE_SECONDS);
}

}  // namespace durar
