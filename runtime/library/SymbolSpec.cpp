#include "runtime/library/SymbolSpec.hpp"

namespace rt {

const char* SymbolSpec::kindName(Kind kind) {
  switch (kind) {
    case Kind::Clip: return "clip";
    case Kind::Button: return "button";
    case Kind::Bitmap: return "bitmap";
    case Kind::Text: return "text";
  }
  return "?";
}

const std::string& SymbolSpec::Text::textFor(const std::string& lang) const {
  static const std::string none;
  for (const std::string& key : {lang, std::string(), std::string("en")})
    if (auto it = text.find(key); it != text.end()) return it->second;
  return none;
}

}  // namespace rt
