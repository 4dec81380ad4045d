#pragma once
#include "runtime/display/DisplayObject.hpp"
#include "runtime/display/SimpleButton.hpp"
#include "runtime/events/Connection.hpp"

namespace durar {

/// A result board's way back: the first click on `button` sends "backToTable" with "endQuiz" on `board`,
/// rising to the quiz shell; later clicks send nothing, since the shell is already sliding the board out.
/// Listens for as long as the handle lives (the board keeps it).
rt::Connection backToTableOnce(rt::SimpleButton& button, rt::DisplayObject& board);

}  // namespace durar
