#include "runtime/library/StartPictures.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runtime/display/BitmapData.hpp"

namespace rt {

namespace {

// Paths of pictures, one a line, without repeats; a relative one is taken from `base`.
std::vector<std::string> readList(const std::string& file, const std::string& base) {
  std::vector<std::string> listed;
  std::ifstream in(file);
  // A line past the usual length is no path this game writes.
  for (std::string line; listed.size() < StartPictures::MAX_FILES && std::getline(in, line);) {
    if (line.empty() || line.size() >= 4096) continue;
    if (line.front() != '/' && !base.empty()) line = base + "/" + line;
    if (std::find(listed.begin(), listed.end(), line) == listed.end()) listed.push_back(line);
  }
  return listed;
}

}  // namespace

StartPictures::StartPictures(std::string listFile, const std::string& assetDir) : listFile_(std::move(listFile)) {
  std::error_code ec;
  bool ownList = std::filesystem::exists(listFile_, ec) || assetDir.empty();
  listed_ = ownList ? readList(listFile_, {}) : readList(assetDir + "/" + SHIPPED_LIST, assetDir);
  if (listed_.empty()) return;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // A thread a file: the first screen waits for the slowest of them, not for their sum.
  for (const std::string& path : listed_)
    workers_.emplace_back([this, &path](std::stop_token stop) {
      if (stop.stop_requested()) return;
      SDL_Surface* s = BitmapData::decode(path);
      {
        std::lock_guard lock(mutex_);
        decoded_[path] = s;
      }
      decodedOne_.notify_all();
      SDL_TLSCleanup();  // the error text a failed decode leaves in a buffer of this thread's own
    });
}

StartPictures::~StartPictures() {
  stopWorkers();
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

void StartPictures::stopWorkers() {
  for (auto& w : workers_) w.request_stop();
  workers_.clear();  // joins them
}

void StartPictures::done() {
  if (done_) return;
  done_ = true;
  stopWorkers();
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
