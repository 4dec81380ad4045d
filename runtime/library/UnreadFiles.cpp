#include "runtime/library/UnreadFiles.hpp"

#include <string.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace rt {

namespace {

// glibc's memmem is several times faster than std::search here: the names are short and quotes are everywhere.
bool holds(const std::string& text, std::string_view part) {
  return memmem(text.data(), text.size(), part.data(), part.size()) != nullptr;
}

}  // namespace

void UnreadFiles::add(std::string path, std::size_t order) {
  File f;
  f.path = std::move(path);
  f.order = order;
  std::ifstream in(f.path, std::ios::binary);
  if (in) {
    std::error_code sizeError;
    auto size = std::filesystem::file_size(f.path, sizeError);
    if (!sizeError) {
      f.text.resize(size);
      in.read(f.text.data(), std::streamsize(size));
      f.text.resize(std::size_t(in.gcount()));
      // A file that grew since its size was taken is read to its end.
      if (in) f.text.append(std::istreambuf_iterator<char>(in), {});
    } else {
      f.text.assign(std::istreambuf_iterator<char>(in), {});
    }
    f.opened = !in.bad();
    f.unicodeEscapes = holds(f.text, "\\u");
    f.slashEscapes = holds(f.text, "\\/");
  }
  files_.push_back(std::move(f));
}

std::optional<UnreadFiles::File> UnreadFiles::takeCandidate(std::string_view className, std::size_t beforeOrder) {
  const std::string quoted = nlohmann::json(std::string(className)).dump();
  bool slash = className.find('/') != std::string_view::npos;
  for (auto it = files_.begin(); it != files_.end() && it->order < beforeOrder; ++it) {
    bool candidate = !it->opened || it->unicodeEscapes || (slash && it->slashEscapes) || holds(it->text, quoted);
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
