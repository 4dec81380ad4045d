#include "runtime/net/UrlOpener.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"

namespace rt {

UrlOpener::UrlOpener(App& app) : app_(app) {
  dumpSection_ = app.addDumpSection("urls", [this] { return history_; });
}

bool UrlOpener::allowed(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  bool hasRest = url.size() > colon + 1;
  // Control characters could smuggle a second argument to the system's opener.
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
  return hasRest && clean && (scheme == "http" || scheme == "https" || scheme == "market");
}

bool UrlOpener::open(const std::string& url) {
  bool ok = allowed(url);
  history_.push_back({{"url", url}, {"opened", ok}, {"time", app_.clock().now()}});
  if (!ok) {
    logLine("refused to open a link that is not http, https or market: \"" + url + "\"");
    return false;
  }
  logLine("opening " + url);
  if (app_.mode() == App::Mode::Window && SDL_OpenURL(url.c_str()) != 0) {
    logLine(std::string("the system could not open the link: ") + SDL_GetError());
  }
  return true;
}

}  // namespace rt
