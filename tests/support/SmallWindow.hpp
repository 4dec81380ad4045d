#pragma once
#include <cstdlib>
#include <string>

#include "runtime/app/Options.hpp"
#include "tests/support/TestApp.hpp"

namespace rt::test {

/// Sets an environment variable for the life of the object, and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

/// The options of a small real window drawn by the software renderer, its data in `dir`: run under
/// SDL_VIDEODRIVER=offscreen it needs no display.
inline Options smallWindowOptions(const TempDir& dir) {
  Options options;
  options.dataDir = dir.str();
  options.assetDir = assetDir();
  options.renderer = "software";
  options.windowWidth = 320;
  options.windowHeight = 192;
  return options;
}

}  // namespace rt::test
