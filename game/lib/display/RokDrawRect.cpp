#include "game/lib/display/RokDrawRect.hpp"

namespace durar {

RokDrawRect::RokDrawRect(unsigned color, double alpha, int x, int y, int width, int height) {
  drawNewRect(color, alpha, x, y, width, height);
}

void RokDrawRect::drawNewRect(unsigned color, double alpha, int x, int y, int width, int height) {
  graphics().clear();
  graphics().beginFill(color & 0xFFFFFF, alpha);
  graphics().drawRect(x, y, width, height);
  graphics().endFill();
}

}  // namespace durar
