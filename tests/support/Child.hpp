#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace rt::test {

/// Checks made in a forked child, reported back to the parent as text (gtest's own checks would be lost).
class ChildChecks {
 public:
  /// Records `what` when `ok` is false; returns `ok`.
  bool expect(bool ok, const std::string& what) {
    if (!ok) failures_ += what + "\n";
    return ok;
  }
  const std::string& failures() const { return failures_; }

 private:
  std::string failures_;
};

namespace detail {

struct Started {
  pid_t pid = -1;
  int fd = -1;
};

inline Started start(const std::function<void(ChildChecks&)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (child == 0) {
    close(fds[0]);
    ChildChecks checks;
    body(checks);
    const std::string& text = checks.failures();
    for (std::size_t done = 0; done < text.size();) {
      ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(0);  // no destructors or atexit handlers of the parent's copy
  }
  close(fds[1]);
  return {child, fds[0]};
}

inline std::string finish(const Started& started) {
  if (started.pid < 0) return "the child could not be started\n";
  std::string report;
  char buffer[512];
  for (ssize_t n; (n = ::read(started.fd, buffer, sizeof buffer)) > 0;)
    report.append(buffer, static_cast<std::size_t>(n));
  close(started.fd);
  int status = 0;
  waitpid(started.pid, &status, 0);
  if (WIFSIGNALED(status)) report += "the child died of signal " + std::to_string(WTERMSIG(status)) + "\n";
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "the child exited abnormally\n";
  return report;
}

}  // namespace detail

/// Runs `body` in a forked child, for what must not touch the test runner (a file-size limit, a signal
/// disposition). Returns the child's failed checks, or how it died; empty when all went well.
inline std::string inChild(const std::function<void(ChildChecks&)>& body) {
  return detail::finish(detail::start(body));
}

/// Runs each body in a forked child of its own, all at the same time, as copies of the game would run.
/// Returns the failed checks of all, or how they died; empty when all went well.
inline std::string inChildren(const std::vector<std::function<void(ChildChecks&)>>& bodies) {
  std::vector<detail::Started> started;
  for (const auto& body : bodies) started.push_back(detail::start(body));
  std::string report;
  for (const auto& s : started) report += detail::finish(s);
  return report;
}

}  // namespace rt::test
