#include "runtime/app/Options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <limits>
#include <map>

namespace rt {

namespace {

/// Thrown inside the parser only; parseOptions turns it into ParsedOptions::error.
struct BadCommandLine {
  std::string message;
};

constexpr int MAX_PIXELS = 16384;

template <typename T>
std::optional<T> parseWhole(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

int parsePixels(const std::string& option, std::string_view text) {
  auto value = parseWhole<int>(text);
  if (!value || *value <= 0 || *value > MAX_PIXELS)
    throw BadCommandLine{option + ": '" + std::string(text) + "' is not a whole number of pixels from 1 to " +
                         std::to_string(MAX_PIXELS)};
  return *value;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

/// The value among `choices` that matches `text` ignoring case, written as in `choices`.
std::string oneOf(const std::string& option, std::string_view text, std::initializer_list<const char*> choices) {
  std::string list;
  for (const char* choice : choices) {
    if (lower(choice) == lower(text)) return choice;
    list += list.empty() ? "" : ", ";
    list += choice;
  }
  throw BadCommandLine{option + ": '" + std::string(text) + "' is not one of " + list};
}

struct OptionSpec {
  bool takesValue;
  std::function<void(Options&, const std::string& name, const std::string& value)> apply;
};

const std::map<std::string, OptionSpec, std::less<>>& optionTable() {
  static const std::map<std::string, OptionSpec, std::less<>> table = {
      {"--window",
       {true,
        [](Options& o, const std::string& name, const std::string& v) {
          auto x = v.find_first_of("xX");
          if (x == std::string::npos)
            throw BadCommandLine{name + ": '" + v + "' is not a size WxH such as 1280x768"};
          o.windowWidth = parsePixels(name, std::string_view(v).substr(0, x));
          o.windowHeight = parsePixels(name, std::string_view(v).substr(x + 1));
          o.windowGiven = true;
        }}},
      {"--fullscreen", {false, [](Options& o, const std::string&, const std::string&) { o.fullscreen = true; }}},
      {"--data-dir", {true, [](Options& o, const std::string&, const std::string& v) { o.dataDir = v; }}},
      {"--assets", {true, [](Options& o, const std::string&, const std::string& v) { o.assetDir = v; }}},
      {"--headless", {false, [](Options& o, const std::string&, const std::string&) { o.headless = true; }}},
      {"--script", {true, [](Options& o, const std::string&, const std::string& v) { o.script = v; }}},
      {"--seed",
       {true,
        [](Options& o, const std::string& name, const std::string& v) {
          auto seed = parseWhole<std::uint64_t>(v);
          if (!seed) throw BadCommandLine{name + ": '" + v + "' is not a whole number from 0 to 2^64-1"};
          o.seed = *seed;
          o.seedGiven = true;
        }}},
      {"--os",
       {true,
        [](Options& o, const std::string& name, const std::string& v) { o.os = oneOf(name, v, {"Android", "iOS"}); }}},
      {"--screen-height",
       {true, [](Options& o, const std::string& name, const std::string& v) { o.screenHeight = parsePixels(name, v); }}},
      {"--ads-url",
       {true,
        [](Options& o, const std::string& name, const std::string& v) {
          std::string l = lower(v);
          bool web = (l.starts_with("http://") && l.size() > 7) || (l.starts_with("https://") && l.size() > 8);
          if (!web) throw BadCommandLine{name + ": '" + v + "' is not an http:// or https:// address"};
          o.adsUrl = v;
        }}},
      {"--lang",
       {true, [](Options& o, const std::string& name, const std::string& v) { o.lang = oneOf(name, v, {"en", "tc", "sc"}); }}},
      {"--renderer",
       {true,
        [](Options& o, const std::string& name, const std::string& v) {
          o.renderer = oneOf(name, v, {"software", "auto"});
        }}},
      {"--help", {false, [](Options& o, const std::string&, const std::string&) { o.showHelp = true; }}},
      {"--version", {false, [](Options& o, const std::string&, const std::string&) { o.showVersion = true; }}},
  };
  return table;
}

Options parseOrThrow(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name = arg, value;
    bool inlineValue = false;
    if (arg == "-h") name = "--help";
    if (!name.starts_with("--"))
      throw BadCommandLine{"unexpected argument '" + arg + "' (options start with --)"};
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    auto it = optionTable().find(name);
    if (it == optionTable().end()) throw BadCommandLine{"unknown option '" + name + "'"};
    const OptionSpec& spec = it->second;
    if (!spec.takesValue) {
      if (inlineValue) throw BadCommandLine{name + " takes no value"};
    } else if (!inlineValue) {
      // "--data-dir --headless" is a forgotten value, not a folder named "--headless".
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) throw BadCommandLine{name + " needs a value"};
      value = args[++i];
    }
    if (spec.takesValue && value.empty()) throw BadCommandLine{name + " needs a value"};
    spec.apply(options, name, value);
  }
  if (!options.script.empty() && !options.headless)
    throw BadCommandLine{"--script runs only with --headless"};
  return options;
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  try {
    parsed.options = parseOrThrow(args);
  } catch (const BadCommandLine& bad) {
    parsed.error = bad.message;
  }
  return parsed;
}

std::string usageText() {
  return R"(usage: durar [OPTIONS]
       durar --headless [--script FILE] [OPTIONS]

  --window WxH            window size in pixels (default: the device's view, 1280x768, 1024x768 on iPad)
  --fullscreen            fill the screen
  --renderer software|auto
                          force the software renderer, or let SDL choose (default auto)
  --data-dir DIR          where the player's progress is kept (default $XDG_DATA_HOME/durar)
  --assets DIR            the built assets (default: found next to the program)
  --os Android|iOS        screen layout and store links (default: the build's setting)
  --screen-height N       the device's screen height in pixels, as the game is told it
  --ads-url URL           address of the house-ads list (http or https)
  --lang en|tc|sc         start in English, traditional or simplified Chinese
  --seed N                seed of the run's random numbers (headless default 1)
  --headless              run without a window or sound device, in virtual time
  --script FILE           with --headless: the commands to run (see README, "Headless driver")
  --help, -h              show this text
  --version               show the version and the build's settings

Each option takes its value as "--opt value" or "--opt=value".
)";
}

}  // namespace rt
