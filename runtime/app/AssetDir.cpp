/*
 * Picks the assets folder by probing the disk, preferring one beside the executable to the
 * installed one.
 */
#include "runtime/app/AssetDir.hpp"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace rt {

std::string AssetDir::find(const std::string& exeDir) {
  namespace fs = std::filesystem;
  const fs::path base(exeDir);
  std::error_code ec;
  const fs::path beside = base / "assets";
  if (fs::is_directory(beside, ec)) return beside.string();
  const fs::path installed = (base / INSTALLED).lexically_normal();
  if (fs::is_directory(installed / "library", ec)) return installed.string();
  return beside.string();
}

std::string AssetDir::forRunningProgram() {
  char* base = SDL_GetBasePath();
  if (!base) return "assets";
  std::string dir = find(base);
  // SDL allocates the base path for the caller, so it is freed after find() has made its own copy.
  SDL_free(base);
  return dir;
}

}  // namespace rt
