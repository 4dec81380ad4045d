// The renderer benchmark's sprite scene written with Allegro 5, as an Allegro program would: video bitmaps
// drawn tinted, scaled and rotated inside al_hold_bitmap_drawing, which batches runs of one bitmap.
// bench/sprite-libs runs it beside the display tree.
#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>

#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

#include "bench/SpriteScene.hpp"
#include "bench/SpriteTiming.hpp"

int main(int argc, char** argv) {
  using namespace bench;
  SpriteRun run = parseSpriteRun(argc, argv, "allegro_sprites");
  if (!al_init()) {
    std::fprintf(stderr, "allegro_sprites: Allegro did not start\n");
    return 1;
  }
  al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_OPENGL);
  al_set_new_display_option(ALLEGRO_VSYNC, 2, ALLEGRO_SUGGEST);  // 2: never wait for the screen
  ALLEGRO_DISPLAY* display = al_create_display(kSceneWidth, kSceneHeight);
  if (!display) {
    std::fprintf(stderr, "allegro_sprites: no display (is DISPLAY set?)\n");
    return 1;
  }
  al_set_new_bitmap_flags(ALLEGRO_VIDEO_BITMAP | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
  std::vector<ALLEGRO_BITMAP*> pictures;
  for (int p = 0; p < kPictures; ++p) {
    ALLEGRO_BITMAP* b = al_create_bitmap(kPictureSide, kPictureSide);
    ALLEGRO_LOCKED_REGION* r = al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ARGB_8888, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < kPictureSide; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(r->data) + y * r->pitch);
      for (int x = 0; x < kPictureSide; ++x) row[x] = picturePixel(p, x, y);
    }
    al_unlock_bitmap(b);
    pictures.push_back(b);
  }
  // Straight alpha, as SDL blends: Allegro's default blender expects premultiplied pixels.
  al_set_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA);
  const std::vector<Sprite> sprites = makeSprites();
  const ALLEGRO_COLOR background = al_map_rgb(kBackground[0], kBackground[1], kBackground[2]);
  timeFrames("Allegro 5", run.frames, [&] {
    al_clear_to_color(background);
    al_hold_bitmap_drawing(true);
    for (const Sprite& s : sprites)
      al_draw_tinted_scaled_rotated_bitmap(pictures[s.picture], al_map_rgba_f(1, 1, 1, float(s.alpha)), 0, 0,
                                           float(s.x), float(s.y), float(s.scale), float(s.scale),
                                           float(s.rotation * std::numbers::pi / 180), 0);
    al_hold_bitmap_drawing(false);
  });
  if (!run.shot.empty()) writeShot(run.shot, kSceneWidth, kSceneHeight);
  for (ALLEGRO_BITMAP* b : pictures) al_destroy_bitmap(b);
  al_destroy_display(display);
  return 0;
}
