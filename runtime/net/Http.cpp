#include "runtime/net/Http.hpp"

#include <algorithm>

#include "runtime/app/App.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/net/CurlLibrary.hpp"

namespace rt {

struct Http::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<detail::Slot<void(const HttpResponse&)>> slot;
  HttpRequest request;
  std::string body;
  bool tooLarge = false;
  std::uint64_t logNumber = 0;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  static size_t onData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    size_t n = size * count;
    if (t->body.size() + n > t->request.maxBytes) {
      t->tooLarge = true;
      return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
  }
};

Http::Http() = default;

Http::Http(App& app) : Http() {
  // In a window libcurl is opened once the first frame is on screen: a request made while the game starts
  // (the house ads' list) waits those few frames instead of putting the library's loading before them.
  if (app.mode() == App::Mode::Window) shown_ = [&app] { return app.presentedFrames() > 0; };
  clockMs_ = [&app] { return app.clock().now(); };
  pollHook_ = app.setNetworkPoll([this] { return poll(); });
  dumpSection_ = app.addDumpSection("http", [this] { return history(); });
}

bool Http::ready() {
  if (multi_) return true;
  if (triedCurl_ || (shown_ && !shown_())) return false;
  triedCurl_ = true;
  curl_ = CurlLibrary::get();
  if (curl_) multi_ = curl_->multi_init();
  if (!multi_) {
    for (auto& t : transfers_)
      if (auto* logged = entry(t->logNumber)) (*logged)["error"] = "no network library";
    transfers_.clear();
    return false;
  }
  // What was asked for while waiting goes out now, in order.
  auto waiting = std::move(transfers_);
  transfers_.clear();
  for (auto& t : waiting) begin(std::move(t));
  return true;
}

Http::~Http() {
  if (!multi_) return;
  for (auto& t : transfers_) {
    curl_->multi_remove_handle(multi_, t->easy);
    curl_->easy_cleanup(t->easy);
  }
  transfers_.clear();
  curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

Connection Http::get(const std::string& url, std::size_t maxBytes, Callback done) {
  HttpRequest r;
  r.url = url;
  r.maxBytes = maxBytes;
  return request(std::move(r), std::move(done));
}

Connection Http::request(HttpRequest request, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->slot = std::make_shared<detail::Slot<void(const HttpResponse&)>>(std::move(done));
  t->request = std::move(request);
  Connection handle(t->slot);
  double now = clockMs_ ? clockMs_() : 0.0;
  t->logNumber = log({{"method", t->request.method}, {"url", t->request.url}, {"started", now}});
  if (ready()) {
    begin(std::move(t));
  } else if (!triedCurl_) {
    transfers_.push_back(std::move(t));  // sent once the library is open
  } else if (auto* logged = entry(t->logNumber)) {
    // Without libcurl (logged when it was looked for) nothing is sent; the request only shows in the history.
    (*logged)["error"] = "no network library";
  }
  return handle;
}

void Http::begin(std::unique_ptr<Transfer> t) {
  CURL* e = curl_->easy_init();
  if (!e) {
    if (auto* logged = entry(t->logNumber)) (*logged)["error"] = "cannot start a transfer";
    return;
  }
  t->easy = e;
  const HttpRequest& r = t->request;
  curl_->easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_->easy_setopt(e, CURLOPT_MAXREDIRS, r.maxRedirects);
  curl_->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs);
  curl_->easy_setopt(e, CURLOPT_TIMEOUT_MS, r.totalTimeoutMs);
  curl_->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
  curl_->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_->easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_->easy_setopt(e, CURLOPT_USERAGENT, "DURAR");
  curl_->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
  curl_->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_->easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (r.method == "POST") {
    curl_->easy_setopt(e, CURLOPT_POST, 1L);
    curl_->easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
    curl_->easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
  }
  if (CURLMcode rc = curl_->multi_add_handle(static_cast<CURLM*>(multi_), e); rc != CURLM_OK) {
    HttpResponse failed;
    failed.error = curl_->multi_strerror(rc);
    if (auto* logged = entry(t->logNumber)) (*logged)["error"] = failed.error;
    curl_->easy_cleanup(e);
    return;
  }
  transfers_.push_back(std::move(t));
}

void Http::finish(Transfer& t, int curlCode) {
  HttpResponse response;
  curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &response.status);
  if (t.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
    response.error = "the answer is larger than " + std::to_string(t.request.maxBytes) + " bytes";
  } else if (curlCode != CURLE_OK) {
    response.error = t.errorBuffer[0] ? t.errorBuffer : curl_->easy_strerror(static_cast<CURLcode>(curlCode));
  } else if (response.status < 200 || response.status >= 300) {
    response.error = "HTTP status " + std::to_string(response.status);
  }
  response.ok = response.error.empty();
  if (response.ok) response.body = std::move(t.body);
  if (auto* e = entry(t.logNumber)) {
    (*e)["status"] = response.status;
    (*e)["bytes"] = response.body.size();
    (*e)["ended"] = clockMs_ ? clockMs_() : 0.0;
    if (!response.ok) (*e)["error"] = response.error;
  }
  (*t.slot)(response);
}

std::uint64_t Http::log(nlohmann::json e) {
  history_.push_back(std::move(e));
  if (history_.size() > HISTORY_LIMIT) {
    history_.pop_front();
    ++dropped_;
  }
  return dropped_ + history_.size() - 1;
}

nlohmann::json* Http::entry(std::uint64_t number) {
  if (number < dropped_ || number - dropped_ >= history_.size()) return nullptr;
  return &history_[number - dropped_];
}

nlohmann::json Http::history() const {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& e : history_) out.push_back(e);
  return out;
}

int Http::poll() {
  if (!ready()) {
    // Waiting for the library: a request dropped meanwhile is forgotten.
    std::erase_if(transfers_, [&](const std::unique_ptr<Transfer>& t) {
      if (t->slot->active()) return false;
      if (auto* logged = entry(t->logNumber)) (*logged)["error"] = "cancelled";
      return true;
    });
    return inFlight();
  }
  auto* multi = static_cast<CURLM*>(multi_);
  // Transfers whose owner let go are cancelled before they cost anything more.
  std::erase_if(transfers_, [&](const std::unique_ptr<Transfer>& t) {
    if (t->slot->active()) return false;
    if (auto* logged = entry(t->logNumber)) (*logged)["error"] = "cancelled";
    curl_->multi_remove_handle(multi, t->easy);
    curl_->easy_cleanup(t->easy);
    return true;
  });
  if (transfers_.empty()) return 0;
  int running = 0;
  curl_->multi_perform(multi, &running);
  // Collect first, deliver after: a completion may start new transfers on this same multi handle.
  std::vector<std::pair<std::unique_ptr<Transfer>, int>> done;
  int queued = 0;
  while (CURLMsg* msg = curl_->multi_info_read(multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [&](const std::unique_ptr<Transfer>& t) { return t->easy == msg->easy_handle; });
    if (it == transfers_.end()) continue;
    int result = msg->data.result;
    curl_->multi_remove_handle(multi, (*it)->easy);
    done.emplace_back(std::move(*it), result);
    transfers_.erase(it);
  }
  for (auto& [t, result] : done) {
    finish(*t, result);
    curl_->easy_cleanup(t->easy);
  }
  return inFlight();
}

std::string Http::urlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (unreserved || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string Http::formBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += urlEncode(name) + "=" + urlEncode(value);
  }
  return out;
}

}  // namespace rt
