#pragma once
#include <string>

namespace durar {

/// The quiz editions; the game opens only the free one.
struct QuizVersionName {
  static inline const std::string ADULT_FREE = "aFree";
  static inline const std::string ADULT_1 = "a1";
  static inline const std::string ADULT_2 = "a2";
  static inline const std::string ADULT_3 = "a3";
  static inline const std::string ADULT_4 = "a4";
};

}  // namespace durar
