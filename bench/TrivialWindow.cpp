// The least a program can do to show a frame: opens a window of the game's size, clears it and presents it
// once, drawn the way `durar --renderer software|auto` draws. Prints when the frame was shown (steady clock,
// like the game's DURAR_NOTE_FIRST_FRAME line), then waits to be closed. The cold-start benchmark sets the
// game against it.
//
//   trivial_window [software|auto] [WxH]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  bool software = argc > 1 && std::strcmp(argv[1], "software") == 0;
  int w = 1280, h = 768;
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &w, &h);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "trivial_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("trivial", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = nullptr;
  if (!software)
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!window || !renderer) {
    std::fprintf(stderr, "trivial_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 120, 190, 230, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "first frame presented at %.3f ms\n", ms);
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
