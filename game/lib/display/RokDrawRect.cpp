#include "game/lib/display/RokDrawRect.hpp"

namespace durar {

RokDrawRect::RokDrawRect(unsigned color, double fillAlpha, int left, int top, int width, int height) {
  drawNewRect(color, fillAlpha, left, top, width, height);
}

void RokDrawRect::drawNewRect(unsigned color, double fillAlpha, int left, int top, int width, int height) {
  graphics().clear();
  graphics().beginFill(color & 0xFFFFFF, fillAlpha);
  graphics().drawRect(left, top, width, height);
  graphics().endFill();
}

}  // namespace durar
