#pragma once
#include <memory>
#include <string>

#include "runtime/app/Log.hpp"
#include "runtime/display/Container.hpp"

namespace durar {

/// The child of `parent` with this instance name, as a T. When the art lacks it (or it is of another kind), an
/// empty T is added under that name with one log line, so that a screen whose art is incomplete still works.
template <class T>
std::shared_ptr<T> artChild(rt::Container& parent, const std::string& name, const std::string& where) {
  if (auto found = parent.getChildAs<T>(name)) return found;
  rt::logOnce("art-child:" + where + "/" + name,
              "the art of " + where + " has no usable child \"" + name + "\"; an empty one stands in");
  auto made = std::make_shared<T>();
  made->name = name;
  parent.addChild(made);
  return made;
}

}  // namespace durar
