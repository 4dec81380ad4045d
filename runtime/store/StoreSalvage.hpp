#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rt {

/// The rows that can still be read out of a damaged store file. The table is walked by row number without
/// the key index, so a lost index costs nothing and a bad page only the rows on it; the file is opened
/// read-only and never checkpointed or written.
class StoreSalvage {
 public:
  struct Row {
    std::string area, key, value;
  };

  /// Reads what it can of `file` (with the -wal beside it); never throws.
  explicit StoreSalvage(const std::filesystem::path& file);

  /// The rows read, value text as stored.
  const std::vector<Row>& rows() const { return rows_; }
  /// Whether the file opened as a database with its table: when not, nothing of it could be read.
  bool readable() const { return readable_; }
  /// Rows the file holds that could not be read: by its key index when that reads whole, else the row
  /// numbers up to the largest that gave an error; unknown when neither the index nor the largest row number
  /// could be read.
  std::optional<int> lost() const { return lost_; }

 private:
  std::vector<Row> rows_;
  std::optional<int> lost_ = 0;
  bool readable_ = false;
};

}  // namespace rt
