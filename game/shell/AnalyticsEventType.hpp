#pragma once
#include <string>

namespace durar {

/// The names of the analytics events the game sends.
class AnalyticsEventType {
 public:
  AnalyticsEventType() = delete;
  static inline const std::string QUIZ_BEGIN = "QuizBegin";
  static inline const std::string QUIZ_REMOVE = "QuizRemove";
  static inline const std::string QUIZ_LV1 = "QuizLv1";
  static inline const std::string QUIZ_LV2 = "QuizLv2";
  static inline const std::string QUIZ_LV3 = "QuizLv3";
  static inline const std::string QUIZ_TABLE = "QuizTable";
  static inline const std::string QUIZ_SCOREBOARD = "QuizScoreboard";
  static inline const std::string QUIZ_PASSBOARD = "QuizPassboard";
  static inline const std::string QUIZ_TIME = "QuizTime";
  static inline const std::string CHOOSE_LANGUAGE = "ChooseLanguage";
  static inline const std::string TITLE_PAGE_BTN = "TitlePageBtn";
  static inline const std::string URLLINK = "UrlLink";
  static inline const std::string FIND_PAGE = "FindPage";
  static inline const std::string FIND_PAGE_PASS = "FindPagePass";
  static inline const std::string CATEGORY = "Category";
  static inline const std::string COMING_SOON = "ComingSoon";
  /// The sticker book is built (no parameters).
  static inline const std::string STICKER_BOOK = "StickerBook";
};

}  // namespace durar
