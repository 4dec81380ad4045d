#include "runtime/library/UnreadFiles.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <nlohmann/json.hpp>

namespace rt {

void UnreadFiles::add(std::string path, std::size_t order) {
  File f;
  f.path = std::move(path);
  f.order = order;
  std::ifstream in(f.path, std::ios::binary);
  if (in) {
    std::error_code sizeError;
    if (auto size = std::filesystem::file_size(f.path, sizeError); !sizeError) f.text.reserve(size);
    f.text.assign(std::istreambuf_iterator<char>(in), {});
    f.opened = !in.bad();
    f.unicodeEscapes = f.text.find("\\u") != std::string::npos;
    f.slashEscapes = f.text.find("\\/") != std::string::npos;
  }
  files_.push_back(std::move(f));
}

std::optional<UnreadFiles::File> UnreadFiles::takeCandidate(std::string_view className, std::size_t beforeOrder) {
  const std::string quoted = nlohmann::json(std::string(className)).dump();
  const std::boyer_moore_horspool_searcher searcher(quoted.begin(), quoted.end());
  bool slash = className.find('/') != std::string_view::npos;
  for (auto it = files_.begin(); it != files_.end() && it->order < beforeOrder; ++it) {
    const std::string& t = it->text;
    bool candidate = !it->opened || it->unicodeEscapes || (slash && it->slashEscapes) ||
                     std::search(t.begin(), t.end(), searcher) != t.end();
    if (!candidate) continue;
    File f = std::move(*it);
    files_.erase(it);
    return f;
  }
  return std::nullopt;
}

UnreadFiles::File UnreadFiles::takeFront() {
  File f = std::move(files_.front());
  files_.erase(files_.begin());
  return f;
}

}  // namespace rt
