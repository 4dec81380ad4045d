#include "game/find/Find.hpp"

#include <stdexcept>

namespace durar {

Find::Find(std::shared_ptr<Find_Inf_AF> record) : findInf(std::move(record)) {
  if (!findInf) throw std::invalid_argument("Find needs the level's record (Find_Inf_AF)");
  name = "find";
  levelKey_ = findInf->frameName;
}

void Find::initial() { startVisit(); }

void Find::startVisit() {
  if (!findInf) findInf = std::make_shared<Find_Inf_AF>(levelKey_);
  content = std::make_shared<Find_Content>(findInf);
  content->leaveTo = [this](const std::string& key, const std::function<void()>& tearDown) {
    return backtoMenu(key, tearDown);
  };
  addChild(content);
}

bool Find::backtoMenu(const std::string& key, const std::function<void()>& tearDown) {
  auto self = std::static_pointer_cast<Find>(shared_from_this());  // the navigation may drop this screen
  const auto outcome = ZOVa_SceneMain::leave(*this, key, [this, &tearDown] {
    if (tearDown) tearDown();
    if (content && content->parent() == this) removeChild(*content);
    findInf.reset();
  });
  if (outcome == ZOVa_SceneMain::Leave::Refused) return false;
  if (outcome == ZOVa_SceneMain::Leave::Stayed) {
    // Torn down, yet still the screen: it starts the level afresh rather than stand dead.
    content.reset();
    startVisit();
  }
  return true;
}

}  // namespace durar
