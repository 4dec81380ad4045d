#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

/// Library files queued but not read yet, each with its place in the reading order, so that the library can
/// read only those that may declare a symbol when it is first asked for, and the rest later.
///
/// A file may declare a class name only if its text holds the name as JSON writes it, quotes included; a file
/// with \u or \/ escapes, or one that could not be opened, may spell any name and is a candidate for every one.
class UnreadFiles {
 public:
  struct File {
    std::string path;
    std::size_t order = 0;
    std::string text;
    bool opened = false;
    // Whether its text may spell a name with \u escapes, or a slash as \/.
    bool unicodeEscapes = false, slashEscapes = false;
  };

  /// Queues a file at place `order` (ascending, after those queued before); its bytes are read now.
  void add(std::string path, std::size_t order);
  bool empty() const { return files_.empty(); }
  /// The first file in reading order, if any.
  const File* front() const { return files_.empty() ? nullptr : &files_.front(); }
  /// Takes out the first file before place `beforeOrder` that may declare `className`.
  std::optional<File> takeCandidate(std::string_view className, std::size_t beforeOrder);
  /// Takes out the first file in reading order.
  File takeFront();

 private:
  std::vector<File> files_;
};

}  // namespace rt
