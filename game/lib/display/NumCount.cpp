#include "game/lib/display/NumCount.hpp"

#include <string>

#include "game/lib/display/ArtChild.hpp"
#include "runtime/app/App.hpp"
#include "runtime/library/Library.hpp"

namespace durar {

std::shared_ptr<NumCount> NumCount::create() {
  return rt::App::current().service<rt::Library>().createAs<NumCount>("NumCount");
}

std::shared_ptr<rt::TextField> NumCount::txt() { return artChild<rt::TextField>(*this, "txt", "NumCount"); }

void NumCount::setCount(int count) { txt()->setText(std::to_string(count)); }

}  // namespace durar
