#include "runtime/display/DrawingRecord.hpp"

#include <atomic>

namespace rt {

std::uint64_t DrawingRecord::nextStamp() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace rt
