#include <csignal>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "app/Screens.hpp"
#include "game/shell/Main.hpp"
#include "runtime/app/App.hpp"
#include "runtime/app/BuildInfo.hpp"
#include "runtime/app/DeviceView.hpp"
#include "runtime/app/HeadlessDriver.hpp"
#include "runtime/app/Options.hpp"
#include "runtime/app/Script.hpp"
#include "runtime/render/Renderer.hpp"

namespace {

/// The build's settings with this run's command-line overrides applied, and the options completed from them.
rt::BuildInfo settingsInForce(rt::Options& options) {
  rt::BuildInfo info = rt::BuildInfo::compiled();
  if (options.os.empty())
    options.os = info.value("os");
  else
    info.set("os", options.os);
  return info;
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write past it would kill the game; ignored, the write fails with EFBIG, which
  // the store and the analytics log take as a refused write and play on.
  std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  rt::ParsedOptions parsed = rt::parseOptions(args);
  if (parsed.error) {
    std::cerr << "durar: " << *parsed.error << "\n\n" << rt::usageText();
    return 2;
  }
  rt::Options options = parsed.options;
  if (options.showHelp) {
    std::cout << rt::usageText();
    return 0;
  }
  rt::BuildInfo settings = settingsInForce(options);
  if (options.showVersion) {
    std::cout << settings.versionText();
    return 0;
  }

  // The whole script is read before anything runs: a mistake on its last line costs no run.
  rt::Script script;
  if (options.headless && !options.script.empty()) {
    script = rt::Script::load(options.script);
    if (!script.ok()) {
      std::cerr << script.errorReport(options.script);
      return rt::HeadlessDriver::SCRIPT_ERROR;
    }
  }
  // The device decides how much of the stage it shows; a window is that size unless told otherwise.
  options.view = rt::deviceView(options.os, options.screenHeight);
  if (!options.windowGiven) {
    options.windowWidth = static_cast<int>(options.view.width);
    options.windowHeight = static_cast<int>(options.view.height);
  }
  // A headless run repeats itself for a given seed (1 unless told); a window gets new draws each time.
  if (!options.seedGiven && !options.headless) options.seed = std::random_device{}();

  try {
    rt::App app(options.headless ? rt::App::Mode::Headless : rt::App::Mode::Window, options);
    durar::registerScreens();
    auto game = durar::Main::start(app);
    if (options.headless) return rt::HeadlessDriver(app, options.script.empty() ? "script" : options.script).run(script);
    return app.run();
  } catch (const rt::WindowError& e) {
    std::string message = e.what();
    std::cerr << "durar: " << message << "\n";
    if (message.find("--headless") == std::string::npos)
      std::cerr << "durar: without a display, run with --headless (see --help)\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "durar: " << e.what() << "\n";
    return 1;
  }
}
