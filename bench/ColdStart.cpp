// Cold start to the first frame shown: starts the game and the trivial window (trivial_window) in turn,
// each a fresh process, and takes the time from the spawn to the "first frame presented at" line each
// prints (DURAR_NOTE_FIRST_FRAME for the game). Prints the median and range of each and their ratio, so
// that both are measured in one run on the same display and renderer. Needs a display: bench/cold-start
// runs it on a private Xvfb server. With --first-start every start of the game finds an empty data folder, as
// on the day it is installed (no store, no list of the pictures the last start showed first).
//
//   cold_start DURAR TRIVIAL_WINDOW [--rounds N] [--renderer software|auto] [--first-start] [-- EXTRA DURAR OPTIONS]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

/// Milliseconds from the spawn to the frame, or nothing when the program ended or took over 20 s.
std::optional<double> firstFrame(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  double start = nowMs();
  int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }
  std::optional<double> shown;
  std::string text;
  const std::string mark = "first frame presented at ";
  while (!shown) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) break;
    char buf[4096];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    if (auto at = text.find(mark); at != std::string::npos && text.find('\n', at) != std::string::npos)
      shown = std::strtod(text.c_str() + at + mark.size(), nullptr) - start;
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(out[0]);
  if (!shown) std::fprintf(stderr, "cold_start: %s showed no frame:\n%s\n", argv[0].c_str(), text.c_str());
  return shown;
}

struct Figures {
  double median = 0, low = 0, high = 0;
};

Figures figures(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> programs, extra;
  int rounds = 15;
  std::string renderer = "software";
  bool firstStart = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--first-start")
      firstStart = true;
    else if (a == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else if (a == "--renderer" && i + 1 < argc)
      renderer = argv[++i];
    else if (a == "--") {
      extra.assign(argv + i + 1, argv + argc);
      break;
    } else
      programs.push_back(a);
  }
  if (programs.size() != 2) {
    std::fprintf(stderr,
                 "usage: cold_start DURAR TRIVIAL_WINDOW [--rounds N] [--renderer software|auto] [--first-start] "
                 "[-- ...]\n");
    return 2;
  }
  auto data = std::filesystem::temp_directory_path() / ("durar-cold-start-" + std::to_string(getpid()));
  std::vector<std::string> game{programs[0],  "--window",    "1280x768",
                                "--data-dir", data.string(), "--renderer",
                                renderer,     "--ads-url",   "http://127.0.0.1:1/zovAD.xml"};
  game.insert(game.end(), extra.begin(), extra.end());
  std::vector<std::string> trivial{programs[1], renderer, "1280x768"};
  std::vector<std::string> env{"DURAR_NOTE_FIRST_FRAME=1", "SDL_AUDIODRIVER=dummy"};
  std::vector<double> gameMs, trivialMs;
  // The first of each only fills the file cache (and makes the game's data folder).
  for (int round = -1; round < rounds; ++round) {
    auto t = firstFrame(trivial, env);
    if (firstStart) std::filesystem::remove_all(data);
    auto g = firstFrame(game, env);
    if (!t || !g) return 1;
    if (round < 0) continue;
    trivialMs.push_back(*t);
    gameMs.push_back(*g);
  }
  std::filesystem::remove_all(data);
  Figures g = figures(gameMs), t = figures(trivialMs);
  std::printf("cold start to the first frame, --renderer %s, %d rounds%s (median, range):\n", renderer.c_str(),
              rounds, firstStart ? ", each a first start" : "");
  std::printf("  durar           %6.1f ms  (%.1f-%.1f)\n", g.median, g.low, g.high);
  std::printf("  trivial window  %6.1f ms  (%.1f-%.1f)\n", t.median, t.low, t.high);
  std::printf("  ratio           %6.2f\n", g.median / t.median);
  return 0;
}
