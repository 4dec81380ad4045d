#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/app/App.hpp"
#include "runtime/app/Options.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  rt::ParsedOptions parsed = rt::parseOptions(args);
  if (parsed.error) {
    std::cerr << "durar: " << *parsed.error << "\n\n" << rt::usageText();
    return 2;
  }
  const rt::Options& options = parsed.options;
  if (options.showHelp) {
    std::cout << rt::usageText();
    return 0;
  }
  try {
    rt::App app(options.headless ? rt::App::Mode::Headless : rt::App::Mode::Window, options);
    return app.run();
  } catch (const std::exception& e) {
    std::cerr << "durar: " << e.what() << "\n";
    return 1;
  }
}
