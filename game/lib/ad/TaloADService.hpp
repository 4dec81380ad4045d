#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/lib/ad/TaloADLimits.hpp"
#include "game/lib/ad/TaloADList.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/events/Connection.hpp"

namespace rt {
class App;
class Clip;
class Event;
class Shape;
class SimpleButton;
struct HttpRequest;
struct HttpResponse;
}  // namespace rt

namespace durar {

class TaloAD;

/// The house ads of one app, behind TaloAD's static calls: the list in use, its loaded pictures, the banner
/// and what shows on it, the list and picture downloads, and the click reports. An App service: made on
/// first use, gone with the app.
class TaloADService {
 public:
  /// Loaded pictures: one advertisement of the list in use, and its picture as a button.
  struct Loaded {
    TaloADList::Ad ad;
    std::shared_ptr<rt::SimpleButton> picture;
  };

  explicit TaloADService(rt::App& app);
  ~TaloADService();
  TaloADService(const TaloADService&) = delete;
  TaloADService& operator=(const TaloADService&) = delete;

  /// Takes the one banner and builds its frame and mark.
  void adopt(std::shared_ptr<TaloAD> made);
  /// Starts a list download, or joins the one in flight: its answer serves every ask made meanwhile.
  void initialXml();
  /// Sends the mark to the player's language.
  void showLanguage();
  /// The player's language, from the hook given to init (the art library's when none was).
  std::string language() const;

  std::shared_ptr<TaloAD> banner;
  std::string operatingSystem, xmlFileURL, appName, clickReportURL;
  bool sqlFlag = true;
  bool parentGate = true;
  std::function<std::string()> languageHook;
  TaloADLimits limits;
  std::optional<TaloADList> xmlData;
  std::vector<Loaded> aryImg;
  int adRandomNum = -1;
  /// The loading of the list in use has ended.
  bool isbb = false;
  /// List downloads started (asks that joined one in flight start none).
  int listRequests = 0;

 private:
  rt::HttpRequest request(const std::string& url, std::size_t maxBytes) const;
  void listArrived(const rt::HttpResponse& response);
  void xmlLoaded(TaloADList list);
  void initialImg();
  void pictureArrived(std::uint64_t generation, std::size_t position, const rt::HttpResponse& response);
  void loadingEnded();
  void showImg();
  void takeOffShown();
  void layOut();
  void pressed(rt::Event& event);
  void clickAdHandler(rt::Event& event);
  void send(const std::string& buttonName);
  nlohmann::json describe() const;

  rt::App& app_;
  /// The ads' own random numbers, seeded by the run's seed: when a list arrives never changes what the
  /// rest of the run draws (the quiz's questions, say).
  std::mt19937_64 picks_;
  std::shared_ptr<rt::Clip> mark_;
  std::shared_ptr<rt::Shape> frame_;
  std::shared_ptr<rt::SimpleButton> onShow_;
  /// Position in xmlData->ads of the picture being loaded.
  std::size_t loaderNum_ = 0;
  /// Counts the lists taken into use: a picture asked for under an older list is dropped when it arrives.
  std::uint64_t listGeneration_ = 0;
  /// Where the press on the picture was and how far the pointer has gone from it since (stage pixels).
  rt::Point pressAt_;
  double farthest_ = 0;
  bool pressing_ = false;
  rt::Connection listFetch_, pictureFetch_, click_, press_, pointerMoves_, pointerUp_, added_, dumpSection_;
  std::vector<rt::Connection> reports_;
};

}  // namespace durar
