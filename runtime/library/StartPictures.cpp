#include "runtime/library/StartPictures.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace rt {

StartPictures::StartPictures(std::string listFile) : listFile_(std::move(listFile)) {
  std::ifstream in(listFile_);
  // Paths of pictures only: a line past the usual length is no path this game writes.
  for (std::string line; listed_.size() < MAX_FILES && std::getline(in, line);)
    if (!line.empty() && line.size() < 4096 && std::find(listed_.begin(), listed_.end(), line) == listed_.end())
      listed_.push_back(line);
  if (listed_.empty()) return;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  worker_ = std::jthread([this](std::stop_token stop) {
    for (const std::string& path : listed_) {
      if (stop.stop_requested()) break;
      SDL_Surface* s = IMG_Load(path.c_str());
      std::lock_guard lock(mutex_);
      decoded_[path] = s;
      decodedOne_.notify_all();
    }
    SDL_TLSCleanup();  // the error text a failed decode leaves in a buffer of this thread's own
  });
}

StartPictures::~StartPictures() {
  worker_.request_stop();
  if (worker_.joinable()) worker_.join();
  for (auto& [path, surface] : decoded_) SDL_FreeSurface(surface);
}

SDL_Surface* StartPictures::take(const std::string& path) {
  if (done_) return nullptr;
  if (std::find(asked_.begin(), asked_.end(), path) == asked_.end()) asked_.push_back(path);
  if (std::find(listed_.begin(), listed_.end(), path) == listed_.end()) return nullptr;
  std::unique_lock lock(mutex_);
  decodedOne_.wait(lock, [&] { return decoded_.count(path) > 0; });
  SDL_Surface* s = decoded_[path];
  decoded_[path] = nullptr;
  return s;
}

void StartPictures::done() {
  if (done_) return;
  done_ = true;
  worker_.request_stop();
  if (worker_.joinable()) worker_.join();
  for (auto& [path, surface] : decoded_) {
    SDL_FreeSurface(surface);
    surface = nullptr;
  }
  if (asked_.size() > MAX_FILES) asked_.resize(MAX_FILES);
  if (asked_ == listed_) return;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(listFile_).parent_path(), ec);
  // Written whole under another name first, so that a start cut short leaves the old list or the new one.
  const std::string part = listFile_ + ".part";
  {
    std::ofstream out(part, std::ios::trunc);
    for (const std::string& path : asked_) out << path << '\n';
    if (!out) return;
  }
  std::filesystem::rename(part, listFile_, ec);
}

}  // namespace rt
