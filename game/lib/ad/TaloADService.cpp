#include "game/lib/ad/TaloADService.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/lib/ad/TaloAD.hpp"
#include "game/lib/ad/TaloADPicture.hpp"
#include "game/lib/display/ParentGate.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/display/Bitmap.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/library/Library.hpp"
#include "runtime/net/Http.hpp"
#include "runtime/net/UrlOpener.hpp"

namespace durar {

namespace {

constexpr double PRESS_SINK = 4;
/// Room between the frame's edge and what it holds.
constexpr double FRAME_PAD = 8;
/// The frame: berry, a colour the garden scenes keep for rare accents, outlined in ink.
constexpr unsigned FRAME_FILL = 0x7B4FA0, FRAME_LINE = 0x3B2A20;

std::mt19937_64 picksFor(std::uint64_t seed) {
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32), 0xad5u};
  return std::mt19937_64(seq);
}

}  // namespace

TaloADService::TaloADService(rt::App& app) : app_(app), picks_(picksFor(app.options().seed)) {
  dumpSection_ = app.addDumpSection("ads", [this] { return describe(); });
}

TaloADService::~TaloADService() = default;

void TaloADService::adopt(std::shared_ptr<TaloAD> made) {
  banner = std::move(made);
  frame_ = std::make_shared<rt::Shape>();
  frame_->name = "adFrame";
  frame_->visible = false;
  banner->addChild(frame_);
  mark_ = app_.service<rt::Library>().createClip("TaloADMark");
  mark_->name = "adMark";
  // The frame and the mark only tell the banner from the game: a tap on them is a tap on nothing.
  for (rt::DisplayObject* label : {static_cast<rt::DisplayObject*>(frame_.get()), static_cast<rt::DisplayObject*>(mark_.get())})
    label->mouseEnabled = false;
  mark_->mouseChildren = false;
  mark_->visible = false;
  banner->addChild(mark_);
  // The language is chosen after start-up: the mark follows it whenever a screen shows the banner.
  added_ = banner->addEventListener(rt::EventType::ADDED_TO_STAGE, [this](rt::Event& e) {
    if (e.target() == banner.get()) showLanguage();
  });
}

std::string TaloADService::language() const {
  if (languageHook) {
    std::string now = languageHook();
    if (!now.empty()) return now;
  }
  return app_.service<rt::Library>().language();
}

void TaloADService::showLanguage() {
  const std::string now = language();
  if (mark_ && mark_->frameOfLabel(now) > 0) mark_->gotoAndStop(now);
  if (onShow_) layOut();
}

rt::HttpRequest TaloADService::request(const std::string& url, std::size_t maxBytes) const {
  rt::HttpRequest r;
  r.url = url;
  r.maxBytes = maxBytes;
  r.connectTimeoutMs = limits.connectTimeoutMs;
  r.totalTimeoutMs = limits.totalTimeoutMs;
  r.maxRedirects = 3;
  return r;
}

void TaloADService::initialXml() {
  if (xmlFileURL.empty()) {
    rt::logOnce("house-ads-no-list", "house ads: no list address is set; no banner");
    return;
  }
  // The map asks twice while it builds itself: one download answers both.
  if (listFetch_.connected()) return;
  ++listRequests;
  listFetch_ = app_.service<rt::Http>().request(request(xmlFileURL, limits.listBytes),
                                                [this](const rt::HttpResponse& r) { listArrived(r); });
}

void TaloADService::listArrived(const rt::HttpResponse& response) {
  // This download is over: the next ask starts a new one.
  listFetch_.disconnect();
  if (!response.ok) {
    rt::logLine("house ads: the list " + xmlFileURL + " did not arrive: " + response.error);
    return;
  }
  int column = operatingSystem == "iOS" ? 6 : 0;
  std::optional<TaloADList> list = TaloADList::read(response.body, column, limits);
  if (list) xmlLoaded(std::move(*list));
}

void TaloADService::xmlLoaded(TaloADList list) {
  if (xmlData) {
    // The count is the list's mark of change: the same count keeps the list in use.
    if (list.count == xmlData->count) {
      if (isbb) showImg();
      return;
    }
    takeOffShown();
    aryImg.clear();
    pictureFetch_.disconnect();
    loaderNum_ = 0;
    isbb = false;
  }
  ++listGeneration_;
  xmlData = std::move(list);
  if (xmlData->networking) initialImg();
}

void TaloADService::initialImg() {
  if (loaderNum_ >= xmlData->ads.size()) return loadingEnded();
  const std::uint64_t generation = listGeneration_;
  const std::size_t position = loaderNum_;
  pictureFetch_ = app_.service<rt::Http>().request(
      request(xmlData->ads[position].img, limits.pictureBytes),
      [this, generation, position](const rt::HttpResponse& r) { pictureArrived(generation, position, r); });
}

void TaloADService::pictureArrived(std::uint64_t generation, std::size_t position, const rt::HttpResponse& response) {
  // A picture of a list that another list replaced belongs to no advertisement in use.
  if (generation != listGeneration_ || !xmlData || position != loaderNum_ || position >= xmlData->ads.size()) {
    rt::logLine("house ads: a picture of a replaced list is dropped");
    return;
  }
  const TaloADList::Ad& ad = xmlData->ads[position];
  std::string why = response.error;
  std::shared_ptr<rt::BitmapData> data;
  if (response.ok) data = TaloADPicture::decode(response.body, limits, why);
  if (data) {
    auto up = std::make_shared<rt::Bitmap>(data);
    auto down = std::make_shared<rt::Bitmap>(data);
    down->y = PRESS_SINK;
    auto picture = std::make_shared<rt::SimpleButton>(up, nullptr, down, std::make_shared<rt::Bitmap>(data));
    picture->name = "adPicture";
    aryImg.push_back({ad, std::move(picture)});
  } else {
    // One bad picture costs only its own advertisement.
    rt::logLine("house ads: the picture of advertisement " + std::to_string(ad.index) + " (" + ad.img +
                ") is left out: " + why);
  }
  ++loaderNum_;
  initialImg();
}

void TaloADService::loadingEnded() {
  isbb = true;
  showImg();
}

void TaloADService::showImg() {
  if (aryImg.empty()) return;
  takeOffShown();
  auto n = static_cast<int>(aryImg.size());
  // Plain modulo keeps the pick the same on every standard library.
  const auto pick = static_cast<int>(picks_() % static_cast<std::uint64_t>(n));
  const Loaded& chosen = aryImg[static_cast<std::size_t>(pick)];
  onShow_ = chosen.picture;
  banner->addChildAt(onShow_, 1);
  adRandomNum = chosen.ad.index;
  press_ = onShow_->addEventListener(rt::EventType::MOUSE_DOWN, [this](rt::Event& e) { pressed(e); });
  click_ = onShow_->addEventListener(rt::EventType::CLICK, [this](rt::Event& e) { clickAdHandler(e); });
  showLanguage();
  frame_->visible = true;
  mark_->visible = true;
}

void TaloADService::layOut() {
  // The picture keeps the banner's origin; the mark stands in the frame to its left, never over the picture.
  const auto& up = onShow_->upState();
  const double w = up ? up->width() : 0, h = up ? up->height() : 0;
  const double markW = mark_->width(), markH = mark_->height();
  mark_->x = -FRAME_PAD - markW;
  mark_->y = std::max(0.0, (h - markH) / 2);
  auto& g = frame_->graphics();
  g.clear();
  g.lineStyle(3, FRAME_LINE);
  g.beginFill(FRAME_FILL, 1);
  const double left = mark_->x - FRAME_PAD, top = -FRAME_PAD;
  const double height = std::max(h, markH) + 2 * FRAME_PAD;
  g.drawRoundRect(left, top, w + FRAME_PAD - left, height, std::min(18.0, height / 4));
  g.endFill();
}

void TaloADService::takeOffShown() {
  click_.disconnect();
  press_.disconnect();
  pointerMoves_.disconnect();
  pointerUp_.disconnect();
  pressing_ = false;
  if (onShow_ && onShow_->parent() == banner.get()) banner->removeChild(*onShow_);
  onShow_.reset();
  adRandomNum = -1;
  if (mark_) mark_->visible = false;
  if (frame_) frame_->visible = false;
}

void TaloADService::pressed(rt::Event& event) {
  auto* mouse = event.as<rt::MouseEvent>();
  rt::Stage* stage = banner->stage();
  if (!mouse || !stage) return;
  pressing_ = true;
  pressAt_ = {mouse->stageX, mouse->stageY};
  farthest_ = 0;
  pointerMoves_ = stage->addEventListener(rt::EventType::MOUSE_MOVE, [this](rt::Event& e) {
    if (auto* m = e.as<rt::MouseEvent>())
      farthest_ = std::max(farthest_, std::hypot(m->stageX - pressAt_.x, m->stageY - pressAt_.y));
  });
  // The click, if any, comes after the release: the travel is kept for it.
  pointerUp_ = stage->addEventListener(rt::EventType::MOUSE_UP, [this](rt::Event&) { pointerMoves_.disconnect(); });
}

void TaloADService::clickAdHandler(rt::Event& event) {
  auto* mouse = event.as<rt::MouseEvent>();
  const bool wasPressed = pressing_;
  pressing_ = false;
  pointerUp_.disconnect();
  if (!mouse || !wasPressed) return;
  // A swipe that starts and ends on the banner is the map's, not a tap on the advertisement.
  const double travel = std::max(farthest_, std::hypot(mouse->stageX - pressAt_.x, mouse->stageY - pressAt_.y));
  if (travel >= TaloAD::TAP_SLOP) return;
  auto shown = std::find_if(aryImg.begin(), aryImg.end(), [&](const Loaded& l) { return l.picture == onShow_; });
  if (shown == aryImg.end()) return;
  // Copied: the list may change while the grown-up answers.
  const TaloADList::Ad ad = shown->ad;
  // The report counts links that were followed: it goes only once the gate has let the link through.
  auto follow = [this, ad] {
    app_.service<rt::UrlOpener>().open(ad.link);
    send(appName + "_" + ad.tag);
  };
  rt::Container* host = banner->parent();
  if (!host) return;
  ParentGate::ask(*host, ParentGate::Reason::Leave, language(), parentGate, follow);
}

void TaloADService::send(const std::string& buttonName) {
  if (!sqlFlag) return;
  if (clickReportURL.empty()) {
    rt::logOnce("house-ads-no-report", "house ads: no report address is set; clicks are not reported");
    return;
  }
  rt::HttpRequest r = request(clickReportURL, 4096);
  r.method = "POST";
  r.body = rt::Http::formBody({{"button_name", buttonName}});
  std::erase_if(reports_, [](const rt::Connection& c) { return !c.connected(); });
  // The answer is not used, but the handle is kept: dropping it would cancel the report.
  reports_.push_back(app_.service<rt::Http>().request(std::move(r), [](const rt::HttpResponse&) {}));
}

nlohmann::json TaloADService::describe() const {
  return {{"list", xmlFileURL},
          {"report", clickReportURL},
          {"count", xmlData ? xmlData->count : 0},
          {"loaded", aryImg.size()},
          {"loadingEnded", isbb},
          {"adRandomNum", adRandomNum},
          {"listRequests", listRequests}};
}

}  // namespace durar
