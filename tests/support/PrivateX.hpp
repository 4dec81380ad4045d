#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace rt::test {

/// A private X server (Xvfb) for one test, stopped when the object goes; display() is empty when none
/// could start (Xvfb not installed).
class PrivateX {
 public:
  PrivateX();
  ~PrivateX();
  PrivateX(const PrivateX&) = delete;
  PrivateX& operator=(const PrivateX&) = delete;
  const std::string& display() const { return display_; }

  /// What the X server shows of an SDL window's top-left `w` x `h` pixels, as 0xRRGGBB; empty when it
  /// is not an X11 window.
  static std::vector<std::uint32_t> shown(SDL_Window* window, int w, int h);

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace rt::test
