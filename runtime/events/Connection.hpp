#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

namespace detail {

/// The shared state of one registered callback; a Connection points at it weakly.
class SlotBase {
 public:
  virtual ~SlotBase() = default;
  bool active() const { return active_; }
  /// Marks the slot dead and lets go of the callable (and what it captured) unless it is running now.
  void disconnect() {
    active_ = false;
    if (running_ == 0) release();
  }

 protected:
  virtual void release() = 0;
  bool active_ = true;
  int running_ = 0;
};

template <typename Signature>
class Slot;

template <typename R, typename... Args>
class Slot<R(Args...)> final : public SlotBase {
 public:
  explicit Slot(std::function<R(Args...)> fn) : fn_(std::move(fn)) {}

  /// Calls the callable if the slot is still connected. A callable that disconnects itself
  /// while running is released only after it returns.
  R operator()(Args... args) {
    if (!active_ || !fn_) return R();
    ++running_;
    struct Done {
      Slot* s;
      ~Done() {
        if (--s->running_ == 0 && !s->active_) s->release();
      }
    } done{this};
    return fn_(std::forward<Args>(args)...);
  }

 private:
  void release() override { fn_ = nullptr; }
  std::function<R(Args...)> fn_;
};

}  // namespace detail

/// A move-only handle to a registered callback. Destroying it (or calling disconnect) removes the callback,
/// so a callback can never outlive the object that holds its handle.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& o) noexcept : slot_(std::move(o.slot_)) { o.slot_.reset(); }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      disconnect();
      slot_ = std::move(o.slot_);
      o.slot_.reset();
    }
    return *this;
  }
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto s = slot_.lock()) s->disconnect();
    slot_.reset();
  }
  /// True while the callback is registered and its source still exists.
  bool connected() const {
    auto s = slot_.lock();
    return s && s->active();
  }

 private:
  std::weak_ptr<detail::SlotBase> slot_;
};

/// A bag of connections released together, for an object that listens to many things.
class Connections {
 public:
  void add(Connection c) { list_.push_back(std::move(c)); }
  Connections& operator+=(Connection c) {
    add(std::move(c));
    return *this;
  }
  void clear() { list_.clear(); }
  bool empty() const { return list_.empty(); }

 private:
  std::vector<Connection> list_;
};

}  // namespace rt
