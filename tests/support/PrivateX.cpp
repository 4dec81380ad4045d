/*
 * Runs an Xvfb child process for a test and copies window pixels back from an X server. The
 * constructor blocks on a pipe until the child reports its display number or exits, and the
 * destructor ends and reaps that child.
 */
#include "tests/support/PrivateX.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace rt::test {

PrivateX::PrivateX() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    // The server picks a free display and writes its number to the pipe.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its write end before reading: if Xvfb cannot be executed, the child's
  // exit then closes the last one, read returns 0 and display_ stays empty instead of the test
  // hanging.
  close(fds[1]);
  char buf[16] = {};
  ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;
  close(fds[0]);
  if (n > 0) display_ = ":" + std::to_string(std::atoi(buf));
}

PrivateX::~PrivateX() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::vector<std::uint32_t> PrivateX::shown(SDL_Window* window, int w, int h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  std::vector<std::uint32_t> pixels;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return pixels;
  // Waits until the server has handled the requests already sent on this connection, so the image
  // includes them.
  XSync(info.info.x11.display, False);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(w), unsigned(h), AllPlanes,
                            ZPixmap);
  if (!image) return pixels;
  pixels.reserve(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

}  // namespace rt::test
