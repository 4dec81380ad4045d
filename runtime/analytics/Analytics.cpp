#include "runtime/analytics/Analytics.hpp"

#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/Log.hpp"

namespace rt {

JsonLinesBackend::JsonLinesBackend(std::filesystem::path file, std::uintmax_t rotateBytes)
    : file_(std::move(file)), rotateBytes_(rotateBytes) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
}

void JsonLinesBackend::write(const nlohmann::json& record) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file_, ec);
  if (!ec && size >= rotateBytes_) {
    std::filesystem::path old = file_;
    old += ".1";
    std::filesystem::rename(file_, old, ec);
  }
  std::ofstream out(file_, std::ios::app);
  if (!out) {
    logOnce("analytics:" + file_.string(), "analytics: cannot write " + file_.string());
    return;
  }
  out << record.dump() << '\n';
}

Analytics::Analytics(App& app)
    : Analytics(std::make_unique<JsonLinesBackend>(std::filesystem::path(app.dataDir()) / "analytics.jsonl"),
                [&app] { return app.clock().now(); }) {
  dumpSection_ = app.addDumpSection("analytics", [this] { return history(); });
}

Analytics::Analytics(std::unique_ptr<AnalyticsBackend> backend, std::function<double()> clockMs)
    : backend_(std::move(backend)), clockMs_(std::move(clockMs)) {}

std::string Analytics::mask(const std::string& key) { return BuildInfo::masked(key); }

void Analytics::record(nlohmann::json entry, const std::string& key) {
  entry["time"] = clockMs_ ? clockMs_() : 0.0;
  nlohmann::json shown = entry;
  if (!key.empty()) {
    // The key goes to the backend's session record only; everything else sees it masked.
    entry["key"] = key;
    shown["key"] = mask(key);
  }
  history_.push_back(std::move(shown));
  if (history_.size() > HISTORY_LIMIT) {
    history_.pop_front();
    ++dropped_;
  }
  if (backend_) backend_->write(entry);
}

nlohmann::json Analytics::history() const {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& e : history_) out.push_back(e);
  return out;
}

void Analytics::startSession(const std::string& applicationKey) {
  record({{"call", "startSession"}}, applicationKey);
}

void Analytics::endSession() { record({{"call", "endSession"}}); }

void Analytics::logEvent(const std::string& name, const Params& params) {
  nlohmann::json p = nlohmann::json::object();
  for (const auto& [k, v] : params) std::visit([&, &key = k](const auto& value) { p[key] = value; }, v);
  nlohmann::json entry{{"call", "logEvent"}, {"event", name}};
  if (!params.empty()) entry["params"] = std::move(p);
  record(std::move(entry));
}

void Analytics::startTimedEvent(const std::string& name) {
  timedStarts_[name] = clockMs_ ? clockMs_() : 0.0;
  record({{"call", "startTimedEvent"}, {"event", name}});
}

void Analytics::endTimedEvent(const std::string& name) {
  nlohmann::json entry{{"call", "endTimedEvent"}, {"event", name}};
  if (auto it = timedStarts_.find(name); it != timedStarts_.end()) {
    entry["durationMs"] = (clockMs_ ? clockMs_() : 0.0) - it->second;
    timedStarts_.erase(it);
  }
  record(std::move(entry));
}

}  // namespace rt
