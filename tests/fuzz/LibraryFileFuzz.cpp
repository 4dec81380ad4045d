// libFuzzer entry: bytes as an art-library file, loaded as the game loads its folder, and every symbol kept
// made into its display subtree, each clip sent through its first frames so that their children are made.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/display/Clip.hpp"
#include "runtime/library/Library.hpp"

namespace {

/// The library folder of this process, holding the one file; gone when the process ends.
struct Folder {
  Folder() : path(std::filesystem::temp_directory_path() / ("durar-fuzz-library-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

const std::filesystem::path& folder() {
  static const Folder made;
  return made.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(folder() / "fuzz.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  rt::Library library(folder().string(), folder().string());
  for (const std::string& className : library.classNames()) {
    auto made = library.create(className);
    if (!made) __builtin_trap();
    if (auto* clip = dynamic_cast<rt::Clip*>(made.get()))
      for (int frame = 1; frame <= std::min(clip->totalFrames(), 64); ++frame) clip->gotoAndStop(frame);
  }
  return 0;
}
