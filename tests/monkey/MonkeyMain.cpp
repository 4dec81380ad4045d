// durar_monkey: random input over the whole game, headless, in virtual time; see README ("Monkey").
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define DURAR_MONKEY_DEATH_CALLBACK 1
#endif

#include "app/Screens.hpp"
#include "game/lib/media/SoundControl.hpp"
#include "game/lib/utils/TaloTimer.hpp"
#include "game/shell/AppData.hpp"
#include "game/shell/Main.hpp"
#include "game/shell/ZOVa_SceneMain.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/DeviceView.hpp"
#include "runtime/store/Store.hpp"
#include "tests/monkey/Monkey.hpp"
#include "tests/monkey/StoreCheck.hpp"
#include "tests/support/TestApp.hpp"

namespace {

// What the run was doing, kept where a dying process can still print it.
volatile std::uint64_t g_seed = 0;
// Raised before the event is played, so a crash inside the monkey is reported under the event that
// caused it.
volatile long g_event = 0;
constexpr int TRAIL = 16;
// Fixed buffers rather than strings, so that printing them from a signal handler needs no memory
// from the heap.
char g_trail[TRAIL][112];
long g_trailEvent[TRAIL];

// The trail is a ring: event 17 goes to slot 1 and overwrites event 1. A description longer than
// 111 characters is cut to fit its slot.
void remember(long event, const std::string& did) {
  const int slot = static_cast<int>(event % TRAIL);
  std::snprintf(g_trail[slot], sizeof g_trail[slot], "%s", did.c_str());
  g_trailEvent[slot] = event;
}

void writeOut(const char* text) {
  if (write(STDERR_FILENO, text, std::strlen(text)) < 0) return;
}

// At event 40 this prints a replay command that traces from event 24, then lists what the ring
// holds of events 25 to 40. Up to event 16 both start at event 1.
void tellWhere() {
  char line[256];
  std::snprintf(line, sizeof line,
                "durar_monkey: failed in seed %llu at event %ld; replay with --seed %llu --runs 1 --events %ld "
                "--trace-from %ld\ndurar_monkey: the last events:\n",
                static_cast<unsigned long long>(g_seed), g_event, static_cast<unsigned long long>(g_seed), g_event,
                g_event > TRAIL ? g_event - TRAIL : 1L);
  writeOut(line);
  for (long e = g_event > TRAIL ? g_event - TRAIL + 1 : 1; e <= g_event; ++e) {
    const int slot = static_cast<int>(e % TRAIL);
    // A slot with another event's number is skipped. When event 40 dies inside the monkey it has
    // not been remembered yet, and slot 8 still holds event 24.
    if (g_trailEvent[slot] != e) continue;
    std::snprintf(line, sizeof line, "  %ld %s\n", e, g_trail[slot]);
    writeOut(line);
  }
}

void onFatalSignal(int sig) {
  tellWhere();
  // With the default action back in place the raised signal does not enter this handler again, and
  // the process still ends by the original signal, which its parent sees in the exit status.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

/// The game's global state as a fresh process starts with it.
void freshProcessState() {
  // All launches and seeds share one process, so this global state has to be put back before each
  // launch. The screens are registered last, after the old registrations are dropped.
  durar::AppData::reset();
  durar::SoundControl::reset();
  durar::TaloTimer::removeAll();
  durar::ZOVa_SceneMain::unregisterAll();
  durar::ZOVa_SceneMain::Map_PackNum = 1;
  durar::registerScreens();
}

struct Settings {
  std::uint64_t seed = 1;
  int runs = 1;
  long events = 10000;
  long traceFrom = -1;
  std::string keepIn;  // a folder to play in and keep, for a look at its store and analytics afterwards
};

int usage() {
  std::cerr << "usage: durar_monkey [--seed N] [--runs K] [--events N] [--trace-from E] [--keep-data DIR]\n"
               "  runs K seeds from N, each with N events over the game in a fresh data folder (DIR/SEED, kept)\n";
  // Status 2 means a bad command line; a failed run gives 1.
  return 2;
}

/// One seed's run; false when the store was found wrong (the problems are printed).
bool runSeed(const Settings& s, std::uint64_t seed) {
  rt::test::TempDir temp;
  const std::filesystem::path folder = s.keepIn.empty() ? temp.path() : std::filesystem::path(s.keepIn) / std::to_string(seed);
  std::filesystem::create_directories(folder);
  // The three devices' layouts in turn: Android, iOS 16:9, iOS 4:3.
  const char* os = seed % 3 == 1 ? "Android" : "iOS";
  // Seed 7 plays Android at 768, seed 8 iOS at 1136 and seed 9 iOS at 1536, so three seeds in a
  // row cover the three layouts.
  const int screenHeight = seed % 3 == 1 ? 768 : seed % 3 == 2 ? 1136 : 1536;
  std::set<std::string> screens;
  long event = 0;
  int launches = 0;
  bool ok = true;
  // Each pass is one launch on the same folder, so a game that exits early is started again on the
  // store it left. The event count runs on across launches.
  while (event < s.events && ok) {
    freshProcessState();
    rt::Options options;
    options.headless = true;
    options.dataDir = folder.string();
    options.assetDir = rt::test::assetDir();
    options.adsUrl = rt::test::kNoAds;
    options.os = os;
    options.screenHeight = screenHeight;
    options.view = rt::deviceView(os, screenHeight);
    // Each launch gets its own seeds, yet a replay gets the same ones: seed 3 on its third launch
    // gives 3002 here and 3 * 7919 + 2 = 23759 for the monkey.
    options.seed = seed * 1000 + static_cast<std::uint64_t>(launches);
    options.seedGiven = true;
    {
      // The inner block destroys the monkey, the game and the app before the store file is
      // examined below.
      rt::App app(rt::App::Mode::Headless, options);
      auto game = durar::Main::start(app);
      durar::monkey::Monkey monkey(app, seed * 7919 + static_cast<std::uint64_t>(launches));
      while (event < s.events && !app.exitRequested()) {
        g_event = ++event;
        const std::string did = monkey.next();
        remember(event, did);
        if (s.traceFrom >= 0 && event >= s.traceFrom) std::cerr << "event " << event << ": " << did << "\n";
        if (auto& shown = game->sceneMain->tempContainer) screens.insert(shown->className());
      }
      // When the events run out first, the app is still told to exit, so the launch does not just
      // break off.
      if (!app.exitRequested()) app.exit(0);
    }
    ++launches;
    for (const std::string& problem : durar::monkey::StoreCheck::problems(folder)) {
      std::cerr << "durar_monkey: seed " << seed << ", after event " << event << ": " << problem << "\n";
      ok = false;
    }
  }
  freshProcessState();
  const nlohmann::json left = rt::Store(folder / "store.db").contents();
  std::cout << "seed " << seed << " (" << os << " " << screenHeight << "): " << event << " events, " << launches
            << " launches, screens:";
  for (const std::string& screen : screens) std::cout << " " << screen;
  std::cout << "; the store left: " << left.dump() << std::endl;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so arguments are read in pairs and a last one on its own is an
    // error.
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    try {
      if (arg == "--seed") s.seed = std::stoull(value);
      else if (arg == "--runs") s.runs = std::stoi(value);
      else if (arg == "--events") s.events = std::stol(value);
      else if (arg == "--trace-from") s.traceFrom = std::stol(value);
      else if (arg == "--keep-data") s.keepIn = value;
      else return usage();
    } catch (const std::exception&) {
      return usage();
    }
  }
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) std::signal(sig, onFatalSignal);
#ifdef DURAR_MONKEY_DEATH_CALLBACK
  // AddressSanitizer can end the process without passing through the handlers above, so its death
  // callback prints the same report.
  __sanitizer_set_death_callback(tellWhere);
#endif
  bool ok = true;
  try {
    for (int r = 0; r < s.runs; ++r) {
      g_seed = s.seed + static_cast<std::uint64_t>(r);
      // runSeed stands before the && so that the remaining seeds are still played after one has
      // failed.
      ok = runSeed(s, g_seed) && ok;
    }
  } catch (const std::exception& e) {
    std::cerr << "durar_monkey: " << e.what() << "\n";
    tellWhere();
    return 1;
  }
  return ok ? 0 : 1;
}
