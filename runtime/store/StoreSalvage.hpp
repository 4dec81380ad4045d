#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace rt {

/// The rows that can still be read out of a damaged store file. Rows are read one by one by row number, so a
/// bad page costs only the rows on it; the file is opened read-only and never checkpointed or written.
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
  /// numbers that gave an error.
  int lost() const { return lost_; }

 private:
  std::vector<Row> rows_;
  int lost_ = 0;
  bool readable_ = false;
};

}  // namespace rt
