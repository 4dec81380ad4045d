#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/shell/StageListener.hpp"
#include "runtime/display/Clip.hpp"
#include "runtime/display/Shape.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// The sticker book, opened from the title page's star card: a place for every hidden-object level's
/// creature, in level order. A creature found (its level stored as passed) shows as a coloured sticker with
/// its name, and a tap on it brings up the level's "Did you know?" card; one still hidden shows as a grey
/// silhouette with a question mark, and a tap on it only says that it is still hidden. Progress is read from
/// the stored passes each time the book is built; the book writes nothing. The close button leads back to
/// the title page ("Home").
class StickerBook : public StageListenerMC {
 public:
  static inline const std::string FOUND = "found";
  static inline const std::string HIDDEN = "hidden";
  static inline const std::string BUTTON_SOUND = "sound/common/Effect_button2.mp3";
  static inline const std::string HIDDEN_SOUND = "sound/common/Effect_button1.mp3";
  static constexpr double CLOSE_Y = 70, CLOSE_X_WIDE = 965, CLOSE_X_NARROW = 835;
  /// Where the fact card stands (its origin is its centre), as on a level's end.
  static constexpr double CARD_X = 384, CARD_Y = 384;
  /// How long the "still hidden" bubble stays before it fades, in seconds.
  static constexpr double BUBBLE_SECONDS = 2.2;

  /// A book made from the art library's "StickerBook" ("StickerBookNarrow" in the narrow view).
  static std::shared_ptr<StickerBook> create();
  /// The art library's symbols the book is made of.
  static std::vector<std::string> symbolNames() { return {"StickerBook", "StickerBookNarrow", "ButtonCloseCorner"}; }
  StickerBook();

  /// The stickers in level order ("A1" first), each on its frame "found" or "hidden".
  std::vector<std::shared_ptr<rt::Clip>> stickers;
  /// The names under the stickers, shown for the creatures found, in the same order.
  std::vector<std::shared_ptr<rt::Clip>> names;
  /// The level keys of `stickers`, in the same order.
  std::vector<std::string> keys;
  std::shared_ptr<rt::SimpleButton> btnClose;
  /// The fact card shown over the dimmed book, with the dim under it, or null.
  std::shared_ptr<rt::Clip> factCard;
  std::shared_ptr<rt::Container> factDim;
  /// The level whose card shows ("" when none).
  std::string factKey;
  /// The bubble that says a sticker is still hidden; made on the first such tap.
  std::shared_ptr<rt::Clip> hiddenBubble;

  /// Whether the level's creature is in the book in colour.
  bool isFound(const std::string& key) const;
  /// A tap on the sticker of a level: its fact card when found, else the bubble.
  void stickerTapped(const std::string& key);
  /// Takes the fact card away, if one shows.
  void closeFact();
  /// Tears down and asks for the title page; a refused or returned request leaves the book working.
  void close();

  std::string className() const override { return "StickerBook"; }

 protected:
  void initial() override;

 private:
  void showFact(const std::string& key);
  void showHidden(std::size_t index);
  void listen();

  std::vector<bool> found_;
  rt::Connections clicks_, cardClicks_;
};

}  // namespace durar
