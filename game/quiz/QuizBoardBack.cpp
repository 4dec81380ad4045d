#include "game/quiz/QuizBoardBack.hpp"

#include <memory>
#include <string>

#include "game/shell/ZOVEvent.hpp"

namespace durar {

rt::Connection backToTableOnce(rt::SimpleButton& button, rt::DisplayObject& board) {
  auto sent = std::make_shared<bool>(false);
  return button.addEventListener(rt::EventType::CLICK, [&board, sent](rt::Event&) {
    if (*sent) return;
    *sent = true;
    ZOVEvent back(ZOVEvent::BACK_TO_TABLE, std::string("endQuiz"));
    board.dispatchEvent(back);
  });
}

}  // namespace durar
