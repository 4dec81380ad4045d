// The renderer benchmark's sprite scene written with SFML, as an SFML program would: one sf::Sprite per
// picture on the stage, drawn in order every frame. bench/sprite-libs runs it beside the display tree.
#include <SFML/Graphics.hpp>

#include <cstdio>
#include <vector>

#include "bench/SpriteScene.hpp"
#include "bench/SpriteTiming.hpp"

int main(int argc, char** argv) {
  using namespace bench;
  SpriteRun run = parseSpriteRun(argc, argv, "sfml_sprites");
  sf::RenderWindow window(sf::VideoMode(kSceneWidth, kSceneHeight), "sprites", sf::Style::Titlebar | sf::Style::Close);
  window.setVerticalSyncEnabled(false);

  std::vector<sf::Texture> textures(kPictures);
  for (int p = 0; p < kPictures; ++p) {
    sf::Image image;
    image.create(kPictureSide, kPictureSide);
    for (int y = 0; y < kPictureSide; ++y)
      for (int x = 0; x < kPictureSide; ++x) {
        std::uint32_t c = picturePixel(p, x, y);
        image.setPixel(x, y, sf::Color(sf::Uint8(c >> 16), sf::Uint8(c >> 8), sf::Uint8(c), sf::Uint8(c >> 24)));
      }
    textures[p].loadFromImage(image);
    textures[p].setSmooth(true);
  }
  std::vector<sf::Sprite> sprites;
  for (const Sprite& s : makeSprites()) {
    sf::Sprite sprite(textures[s.picture]);
    sprite.setPosition(float(s.x), float(s.y));
    sprite.setRotation(float(s.rotation));
    sprite.setScale(float(s.scale), float(s.scale));
    sprite.setColor(sf::Color(255, 255, 255, sf::Uint8(s.alpha * 255 + 0.5)));
    sprites.push_back(sprite);
  }
  const sf::Color background(kBackground[0], kBackground[1], kBackground[2]);
  timeFrames("SFML", run.frames, [&] {
    window.clear(background);
    for (const sf::Sprite& s : sprites) window.draw(s);
  });
  if (!run.shot.empty()) writeShot(run.shot, kSceneWidth, kSceneHeight);
  return 0;
}
