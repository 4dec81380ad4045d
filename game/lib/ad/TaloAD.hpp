#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/lib/ad/TaloADLimits.hpp"
#include "game/lib/display/ParentGate.hpp"
#include "runtime/display/Container.hpp"

namespace durar {

/// What the banner needs of the app beyond the list: given by the caller, so that the ads know no shell.
struct TaloADSetup {
  /// The player's language now ("en", "tc", "sc"), read whenever the banner is shown or tapped; without it
  /// the art library's language.
  std::function<std::string()> language;
  /// Whether a tap asks the grown-ups' question before the link opens.
  bool parentGate = ParentGate::onInBuild();
};

/// The app's one house-ads banner: a picture from the maker's list in a berry frame, with an "Ad" mark in
/// the player's language beside it. A tap (a press and release that moved less than TAP_SLOP) asks the
/// grown-ups' question; when it is answered, the advertisement's link opens (through rt::UrlOpener) and the
/// click is reported.
///
/// Everything is static and belongs to the running app: Main calls init() once; a screen asks
/// getInstance(x, y) and adds the banner to its own tree. TaloAD owns the banner: screens only borrow it,
/// and adding it elsewhere takes it away from the last one. The banner fills itself when the list and its
/// pictures have arrived; nothing waits for the network, and a failure leaves it as it was (or empty).
class TaloAD : public rt::Container {
  struct SingletonEnforcer {};

 public:
  using Setup = TaloADSetup;

  /// A press on the picture still counts as a tap while the pointer stays this close to it (stage pixels),
  /// as on the map's buttons.
  static constexpr double TAP_SLOP = 80;

  /// Only init() may make the banner; any other construction throws std::logic_error.
  explicit TaloAD(const SingletonEnforcer* enforcer);
  ~TaloAD() override;

  /// Makes the banner on the first call, keeps the operating system ("Android" or "iOS": the list's link
  /// column), the list's address, the app name (first part of every report), the report switch and the
  /// setup, and starts a list fetch.
  static void init(const std::string& operatingSystem, const std::string& listAddress, const std::string& appName,
                   bool reportOn = true, Setup setup = {});
  /// The banner. When x or y is not 0 it first moves there and fetches the list again (joining a fetch in
  /// flight). Throws std::logic_error before init().
  static std::shared_ptr<TaloAD> getInstance(int x = 0, int y = 0);

  /// The list address of this run: --ads-url when given, else the build's "adsList".
  static std::string listAddressSetting();
  /// Where click reports go: the build's "adsReport"; with --ads-url, the path "/Connections/TaloAD.php" on
  /// that address's server, so that a run against a test list never reports to the real endpoint.
  static std::string reportAddressSetting();

  /// Timeouts and caps for the transfers started from now on (the design's values unless changed).
  static void setLimits(const TaloADLimits& limits);
  static const TaloADLimits& limits();

  /// Whether init() has run in this app.
  static bool initialised();
  /// Whether a picture is on show.
  static bool showing();
  /// Number (from 0) of the advertisement on show, -1 when none is.
  static int adRandomNum();
  /// How many pictures of the list in use are loaded.
  static int loadedCount();
  /// How many list downloads this app has started.
  static int listRequests();

  std::string className() const override { return "TaloAD"; }

 private:
  /// The one marker init() hands to the constructor.
  static const SingletonEnforcer* marker();
};

}  // namespace durar
