#pragma once
#include <SDL.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

/// The pictures the last start decoded before its first frame, decoded again side by side from the moment
/// the program starts, while the window is being made: the first screen takes them from here.
///
/// The list lives in a small file of the player's data; it is written once the first frame is shown, when
/// it changed. Until there is one (the first start) the game's own list in its assets stands in, its paths
/// relative to the assets. A list that is missing, unreadable or wrong costs nothing but its decoding: a
/// file not on it is decoded as ever, and one that cannot be read here is read (and complained about) as
/// ever.
class StartPictures {
 public:
  /// At most this many files are decoded ahead; the rest of a longer list is ignored.
  static constexpr std::size_t MAX_FILES = 8;

  /// The game's own list, in the assets folder.
  static constexpr const char* SHIPPED_LIST = "start-pictures.txt";

  /// Reads the list in `listFile`, or when there is no such file the one in `assetDir` (if given), and starts
  /// decoding it.
  explicit StartPictures(std::string listFile, const std::string& assetDir = {});
  ~StartPictures();
  StartPictures(const StartPictures&) = delete;
  StartPictures& operator=(const StartPictures&) = delete;

  /// The picture of `path` decoded ahead (waiting for it if it is being decoded), or null when it is not
  /// on the list, could not be read, or was taken. The caller owns it. Until done(), `path` is noted
  /// for the next start's list.
  SDL_Surface* take(const std::string& path);
  /// The first frame is shown: writes the list of what was taken or asked for, when it changed, and lets go
  /// of what was not taken.
  void done();
  /// The files on the list read at the start.
  const std::vector<std::string>& listed() const { return listed_; }

 private:
  void stopWorkers();

  std::string listFile_;
  std::vector<std::string> listed_;
  std::vector<std::string> asked_;
  bool done_ = false;
  std::mutex mutex_;
  std::condition_variable decodedOne_;
  // Decoded so far (null when it could not be read), by path.
  std::map<std::string, SDL_Surface*> decoded_;
  std::vector<std::jthread> workers_;
};

}  // namespace rt
