#include "game/find/Find_Inf_AF.hpp"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/lib/net/TaloSharedObject.hpp"
#include "game/shell/AppData.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

Find_Inf_AF::Find_Inf_AF(const std::string& key) {
  const FindLevel* level = FindLevelTable::find(key);
  if (!level)
    throw std::invalid_argument("no hidden-object level has the key \"" + key +
                                "\"; the keys are A1, B1, C1, D1, D2, D3, E1, E2, F1, G1, G2, H1, I1, I2 and J1");
  frameName = key;
  soNum = level->soNum;
  star = level->star;
  music = std::string(level->music);
  pageInt = level->pageInt;
  movTimer = level->movTimer;
  bugCount = level->bugCount;
  expressionNum = level->expressionNum;
  if (!level->hooks.empty()) {
    aryHookXp.assign(1, 0);
    aryHookYp.assign(1, 0);
    for (const HookPoint& hook : level->hooks) {
      aryHookXp.push_back(hook.x);
      aryHookYp.push_back(hook.y);
    }
  }

  auto& library = rt::App::current().service<rt::Library>();
  img = library.bitmapData("Find_Img" + key);
  // The per-level clips hold every level on frames labelled by key: made on this level's frame, only its
  // pieces are built.
  topicTxt = library.createClip("Find_TopicTxt", key);
  endTxt = library.createClip("Find_EndTxt", key);
  prompt = library.createClip("Find_Prompt", key);
  expression = library.createClip("Find_Expression", key);
  blackMask = library.createClip("Find_BlackMask", key);
  bugClick = library.createClip("Find_BugClick", key);
  btnMask = library.createClip("Find_BtnMask");
  arrowTxt = library.createClip("Find_ArrowTxt");
  zzzMC = library.createClip("Find_ZZZMC");

  tempLP = loadSO_LevelPassAry();
  levelPass = tempLP[soNum];
}

int Find_Inf_AF::loadSO_PromptInt() { return TaloSharedObject::loadCount(AppData::AppName, PROMPT_KEY, DEFAULT_COUNT); }

int Find_Inf_AF::loadSO_AnsInt() { return TaloSharedObject::loadCount(AppData::AppName, ANS_KEY, DEFAULT_COUNT); }

std::vector<bool> Find_Inf_AF::loadSO_LevelPassAry() {
  return TaloSharedObject::loadFlags(AppData::AppName, FindLevelTable::STORE_KEY, FindLevelTable::PASS_SLOTS);
}

namespace {

/// A spent count is stored unless the stored one is as low already: the counts only fall, and another copy
/// of the game may have spent some since this one read them.
void saveSpent(const std::string& key, int count) {
  count = std::max(0, count);
  TaloSharedObject::localUpdate(AppData::AppName, key, [count](const std::optional<nlohmann::json>& stored) {
    const int now = TaloSharedObject::countFrom(stored, Find_Inf_AF::DEFAULT_COUNT);
    return std::optional<nlohmann::json>(std::min(now, count));
  });
}

}  // namespace

void Find_Inf_AF::saveSO_PromptInt(int count) { saveSpent(PROMPT_KEY, count); }

void Find_Inf_AF::saveSO_AnsInt(int count) { saveSpent(ANS_KEY, count); }

void Find_Inf_AF::saveSO_levelPass() {
  if (levelPass) return;
  // The pass joins the array as stored at the moment of the save, read and written in one go: a pass that
  // another copy of the game stored since this record was built (or that a failed read hid from it) stays.
  const std::size_t slot = static_cast<std::size_t>(soNum);
  TaloSharedObject::localUpdate(AppData::AppName, FindLevelTable::STORE_KEY,
                                [slot](const std::optional<nlohmann::json>& stored) -> std::optional<nlohmann::json> {
                                  std::vector<bool> passed =
                                      TaloSharedObject::flagsFrom(stored, FindLevelTable::PASS_SLOTS);
                                  passed[slot] = true;
                                  passed.front() = passed.back() = false;
                                  nlohmann::json flags = nlohmann::json::array();
                                  for (bool p : passed) flags.push_back(p);
                                  return flags;
                                });
  tempLP[slot] = true;
}

}  // namespace durar
