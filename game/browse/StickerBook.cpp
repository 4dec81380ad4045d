#include "game/browse/StickerBook.hpp"

#include <algorithm>

#include "game/lib/display/ArtChild.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/FindLevelTable.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/anim/TweenEngine.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

namespace {

const std::string WHERE = "StickerBook";
constexpr unsigned INK = 0x3B2A20;
/// The bubble's size, how far up from the foot of a sticker's picture it starts (hanging over its name), and its
/// gap above the picture on the last row.
constexpr double BUBBLE_W = 340, BUBBLE_H = 130, BUBBLE_OVER = 8, BUBBLE_ABOVE = 16;
/// Lowest y a bubble may reach: the view's outer 40 px stay clear.
constexpr double LOWEST = 728;

}  // namespace

std::shared_ptr<StickerBook> StickerBook::create() {
  // The narrow view's page sets its first row lower, clear of the close button, and its stickers a little smaller.
  return rt::App::current().service<rt::Library>().createAs<StickerBook>(AppData::wideLayout() ? "StickerBook"
                                                                                                 : "StickerBookNarrow");
}

StickerBook::StickerBook() { name = "stickerBook"; }

bool StickerBook::isFound(const std::string& key) const {
  const FindLevel* level = FindLevelTable::find(key);
  return level && level->soNum < static_cast<int>(found_.size()) && found_[level->soNum];
}

void StickerBook::initial() {
  // What the levels stored; a store that cannot be read shows an all-grey book and is left alone.
  found_ = TaloSharedObject::loadFlags(AppData::AppName, FindLevelTable::STORE_KEY, FindLevelTable::PASS_SLOTS);

  for (const FindLevel& level : FindLevelTable::LEVELS) {
    const std::string key(level.key);
    auto sticker = artChild<rt::Clip>(*this, "sticker_" + key, WHERE);
    sticker->gotoAndStop(isFound(key) ? FOUND : HIDDEN);
    sticker->mouseChildren = false;
    sticker->buttonMode = true;
    // The name is told only once the creature is found; the sticker's own area takes the taps on it.
    auto label = artChild<rt::Clip>(*this, "name_" + key, WHERE);
    label->visible = isFound(key);
    label->mouseEnabled = false;
    label->mouseChildren = false;
    stickers.push_back(sticker);
    names.push_back(label);
    keys.push_back(key);
  }

  auto& library = rt::App::current().service<rt::Library>();
  btnClose = library.createButton("ButtonCloseCorner");
  btnClose->name = "btnClose";
  btnClose->x = AppData::wideLayout() ? CLOSE_X_WIDE : CLOSE_X_NARROW;
  btnClose->y = CLOSE_Y;
  addChild(btnClose);
  listen();
}

void StickerBook::listen() {
  clicks_.clear();
  clicks_ += btnClose->addEventListener(rt::EventType::CLICK, [this](rt::Event&) {
    SoundControl::playEffect(BUTTON_SOUND);
    close();
  });
  for (std::size_t i = 0; i < stickers.size(); ++i) {
    const std::string key = keys[i];
    clicks_ += stickers[i]->addEventListener(rt::EventType::CLICK, [this, key](rt::Event&) { stickerTapped(key); });
  }
}

void StickerBook::stickerTapped(const std::string& key) {
  auto at = std::find(keys.begin(), keys.end(), key);
  if (at == keys.end() || factCard) return;
  if (isFound(key)) {
    SoundControl::playEffect(BUTTON_SOUND);
    showFact(key);
  } else {
    SoundControl::playEffect(HIDDEN_SOUND);
    showHidden(static_cast<std::size_t>(at - keys.begin()));
  }
}

void StickerBook::showFact(const std::string& key) {
  if (hiddenBubble) hiddenBubble->visible = false;
  // The dim takes every tap outside the card, so the stickers under it rest while the card shows.
  // A container round the shape, as a shape alone is never a tap's target.
  auto shade = std::make_shared<rt::Shape>();
  shade->graphics().beginFill(INK, 0.55);
  shade->graphics().drawRect(AppData::FULL_SCREEN_X, 0, 1280, 768);
  factDim = std::make_shared<rt::Container>();
  factDim->name = "factDim";
  factDim->mouseChildren = false;
  factDim->addChild(shade);
  addChild(factDim);
  // The closing card of the level, as the level itself shows it: the creature, "Did you know?" and its fact.
  factCard = rt::App::current().service<rt::Library>().createClip("Find_EndTxt", key);
  factCard->name = "factCard";
  factCard->x = CARD_X;
  factCard->y = CARD_Y;
  factCard->scaleX = factCard->scaleY = 0.8;
  addChild(factCard);
  rt::tween(factCard, {{"scaleX", 1}, {"scaleY", 1}}, {.duration = 0.3, .ease = "easeOutBack", .owner = weak_from_this()});
  factKey = key;
  cardClicks_.clear();
  cardClicks_ += factDim->addEventListener(rt::EventType::CLICK, [this](rt::Event&) { closeFact(); });
  if (auto closeButton = factCard->getChildByName("close_btn"))
    cardClicks_ += closeButton->addEventListener(rt::EventType::CLICK, [this](rt::Event&) {
      SoundControl::playEffect(BUTTON_SOUND);
      closeFact();
    });
}

void StickerBook::closeFact() {
  if (!factCard) return;
  // Asked from inside the card's own click: the card and the dim outlive that dispatch.
  cardClicks_.clear();
  for (auto* shown : {static_cast<rt::DisplayObject*>(factCard.get()), static_cast<rt::DisplayObject*>(factDim.get())})
    if (shown->parent() == this) removeChild(*shown);
  rt::App::current().keepUntilNextFrame(std::move(factCard));
  rt::App::current().keepUntilNextFrame(std::move(factDim));
  factCard.reset();
  factDim.reset();
  factKey.clear();
}

void StickerBook::showHidden(std::size_t index) {
  const auto& sticker = stickers[index];
  if (!hiddenBubble) {
    hiddenBubble = rt::App::current().service<rt::Library>().createClip("StickerHiddenBubble");
    hiddenBubble->name = "hiddenBubble";
    hiddenBubble->mouseEnabled = false;
    hiddenBubble->mouseChildren = false;
    addChild(hiddenBubble);
  }
  const double half = BUBBLE_W / 2 + 20;
  hiddenBubble->x = std::clamp(sticker->x, AppData::leftEdge() + half, AppData::rightEdge() - half);
  auto art = sticker->getChildByName("art");
  const double below = (art ? art->getBounds(this).bottom() : sticker->y) - BUBBLE_OVER;
  hiddenBubble->y = below + BUBBLE_H <= LOWEST ? below : sticker->y - BUBBLE_H - BUBBLE_ABOVE;
  hiddenBubble->visible = true;
  hiddenBubble->alpha = 1;
  setChildIndex(*hiddenBubble, numChildren() - 1);
  const auto owner = weak_from_this();
  rt::tween(hiddenBubble, {{"alpha", 0}}, {.duration = 0.4, .delay = BUBBLE_SECONDS, .owner = owner});
  // A little shake of the silhouette, as if it were stuck fast.
  sticker->rotation = 0;
  rt::tween(sticker, {{"rotation", 6}}, {.duration = 0.08, .owner = owner});
  rt::tween(sticker, {{"rotation", -6}}, {.duration = 0.12, .delay = 0.08, .owner = owner});
  rt::tween(sticker, {{"rotation", 0}}, {.duration = 0.1, .delay = 0.2, .owner = owner});
}

void StickerBook::close() {
  const auto outcome = ZOVa_SceneMain::leave(*this, "Home", [this] {
    clicks_.clear();
    cardClicks_.clear();
  });
  if (outcome == ZOVa_SceneMain::Leave::Stayed) listen();
}

}  // namespace durar
