#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/shell/FindLevelTable.hpp"
#include "runtime/display/BitmapData.hpp"
#include "runtime/display/Clip.hpp"

namespace durar {

/// The record of one visit to a hidden-object level, built from its level key: the level's constants from
/// the level table, a fresh instance of every piece of the level's art, and whether the level was passed
/// before this visit. It alone writes the game's three stored values: "LevelPassAry", "PromptInt" and
/// "AnsInt", all in the store area `AppData::AppName`.
class Find_Inf_AF {
 public:
  static inline const std::string PROMPT_KEY = "PromptInt";
  static inline const std::string ANS_KEY = "AnsInt";
  /// Hints and answers on a new store.
  static constexpr int DEFAULT_COUNT = 3;

  /// The record of a level key ("A1" ... "J1"); throws std::invalid_argument for any other key.
  explicit Find_Inf_AF(const std::string& key);

  std::string frameName;
  int soNum = 0;
  std::shared_ptr<rt::BitmapData> img;
  int star = 1;
  std::string music;
  int pageInt = 2;
  int movTimer = 2500;
  int bugCount = 1;
  int expressionNum = 1;
  bool levelPass = false;
  /// Hook points of creatures 1 to bugCount (index 0 unused); empty for one-creature levels.
  std::vector<int> aryHookXp, aryHookYp;
  std::shared_ptr<rt::Clip> topicTxt, endTxt, prompt, expression, blackMask, bugClick, btnMask, arrowTxt, zzzMC;

  /// The level's music file.
  std::string musicPath() const { return "sound/common/Music_BGM_" + music + ".mp3"; }

  /// The shared counts as stored now; 3 when absent (or unreadable).
  static int loadSO_PromptInt();
  static int loadSO_AnsInt();
  /// The stored pass array as exactly 17 flags: absent, short, long or non-Boolean entries read as false.
  static std::vector<bool> loadSO_LevelPassAry();
  /// Stores a count at once, unless the stored one is lower (spent meanwhile by another copy of the game);
  /// a count below 0 is stored as 0.
  static void saveSO_PromptInt(int count);
  static void saveSO_AnsInt(int count);
  /// Stores the pass of this level unless it was passed before the visit began; the array written always
  /// has 17 entries.
  void saveSO_levelPass();

 private:
  std::vector<bool> tempLP;
};

}  // namespace durar
