#include "runtime/app/Script.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "runtime/events/Event.hpp"

namespace rt {

namespace {

/// Thrown while reading one line; the parser records it against that line and moves on.
struct BadLine {
  std::string message;
};

using Kind = ScriptCommand::Kind;

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

/// The line without its comment: `#` at the start or after a space begins one.
std::string_view stripComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
      return line.substr(0, i);
  return line;
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

std::optional<double> toNumber(std::string_view word) {
  double value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct Line {
  std::string_view command;
  std::vector<std::string_view> args;
  std::string_view rest;  // everything after the command, trimmed

  double number(std::size_t i) const {
    auto value = toNumber(args[i]);
    if (!value) throw BadLine{std::string(command) + ": '" + std::string(args[i]) + "' is not a number"};
    return *value;
  }
  /// A time in milliseconds, from 0 to a day.
  double duration(std::size_t i) const {
    double value = number(i);
    if (value < 0) throw BadLine{std::string(command) + ": MS must be 0 or more, not " + std::string(args[i])};
    if (value > Script::MAX_MS)
      throw BadLine{std::string(command) + ": MS must be at most " + std::to_string(static_cast<long>(Script::MAX_MS)) +
                    " (a day), not " + std::string(args[i])};
    return value;
  }
  Point point(std::size_t i) const { return {number(i), number(i + 1)}; }
};

void arity(const Line& l, std::size_t min, std::size_t max, const char* usage) {
  std::size_t n = l.args.size();
  if (n >= min && n <= max) return;
  throw BadLine{std::string(l.command) + ": expected '" + usage + "', got " + std::to_string(n) +
                (n == 1 ? " argument" : " arguments")};
}

std::string fileArgument(const Line& l, const char* usage, std::string_view extension) {
  if (l.rest.empty()) throw BadLine{std::string(l.command) + ": expected '" + usage + "', got no file name"};
  std::string file(l.rest);
  bool matches = file.size() > extension.size();
  for (std::size_t i = 0; matches && i < extension.size(); ++i)
    matches = std::tolower(static_cast<unsigned char>(file[file.size() - extension.size() + i])) == extension[i];
  if (!matches)
    throw BadLine{std::string(l.command) + ": '" + file + "' does not end in " + std::string(extension)};
  return file;
}

ScriptCommand parseLine(const Line& l) {
  ScriptCommand c;
  const std::string_view cmd = l.command;
  if (cmd == "wait") {
    arity(l, 1, 1, "wait MS");
    c.kind = Kind::Wait;
    c.ms = l.duration(0);
  } else if (cmd == "idle") {
    arity(l, 0, 1, "idle [MS]");
    c.kind = Kind::Idle;
    c.ms = l.args.empty() ? Script::DEFAULT_IDLE_MS : l.duration(0);
  } else if (cmd == "tap") {
    arity(l, 1, 2, "tap X Y' or 'tap PATH");
    if (l.args.size() == 2) {
      c.kind = Kind::Tap;
      c.point = l.point(0);
    } else {
      if (toNumber(l.args[0])) throw BadLine{"tap: expected 'tap X Y' or 'tap PATH', got only one coordinate"};
      c.kind = Kind::TapPath;
      c.text = std::string(l.args[0]);
      std::string_view path = c.text;
      if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string_view::npos)
        throw BadLine{"tap: path '" + c.text + "' has an empty instance name"};
    }
  } else if (cmd == "press" || cmd == "move" || cmd == "release") {
    arity(l, 2, 2, cmd == "press" ? "press X Y" : cmd == "move" ? "move X Y" : "release X Y");
    c.kind = cmd == "press" ? Kind::Press : cmd == "move" ? Kind::Move : Kind::Release;
    c.point = l.point(0);
  } else if (cmd == "drag") {
    arity(l, 4, 6, "drag X1 Y1 X2 Y2 [MS [HOLD_MS]]");
    c.kind = Kind::Drag;
    c.point = l.point(0);
    c.to = l.point(2);
    c.ms = l.args.size() >= 5 ? l.duration(4) : Script::DEFAULT_DRAG_MS;
    c.holdMs = l.args.size() == 6 ? l.duration(5) : 0;
  } else if (cmd == "zoom") {
    if (l.args.size() == 2) throw BadLine{"zoom: expected 'zoom FACTOR [X Y]', got a factor and only one coordinate"};
    arity(l, 1, 3, "zoom FACTOR [X Y]");
    c.kind = Kind::Zoom;
    c.factor = l.number(0);
    if (c.factor <= 0) throw BadLine{"zoom: FACTOR must be more than 0, not " + std::string(l.args[0])};
    if (l.args.size() == 3) c.at = l.point(1);
  } else if (cmd == "wheel") {
    const char* usage = "wheel NOTCHES [X Y] [ctrl]";
    std::size_t n = l.args.size();
    c.ctrl = n >= 2 && l.args[n - 1] == "ctrl";
    if (c.ctrl) --n;
    if (n == 2) throw BadLine{"wheel: expected 'wheel NOTCHES [X Y] [ctrl]', got notches and only one coordinate"};
    if (n < 1 || n > 3) arity(l, 1, c.ctrl ? 4 : 3, usage);
    c.kind = Kind::Wheel;
    c.notches = l.number(0);
    if (c.notches == 0) throw BadLine{"wheel: NOTCHES must not be 0"};
    if (n == 3) c.at = l.point(1);
  } else if (cmd == "key") {
    arity(l, 1, 1, "key back' or 'key CODE");
    c.kind = Kind::Key;
    std::string_view key = l.args[0];
    int code = -1;
    if (key == "back") {
      code = Keyboard::BACK;
    } else if (key == "backspace") {
      code = Keyboard::BACKSPACE;
    } else {
      auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), code);
      if (ec != std::errc() || end != key.data() + key.size()) code = -1;
    }
    if (code < 0) throw BadLine{"key: '" + std::string(key) + "' is not back, backspace or a key code (0 or more)"};
    c.keyCode = code;
  } else if (cmd == "app") {
    arity(l, 1, 1, "app activate|deactivate|exit");
    std::string_view verb = l.args[0];
    if (verb == "activate") c.kind = Kind::Activate;
    else if (verb == "deactivate") c.kind = Kind::Deactivate;
    else if (verb == "exit") c.kind = Kind::Exit;
    else throw BadLine{"app: '" + std::string(verb) + "' is not activate, deactivate or exit"};
  } else if (cmd == "shot") {
    c.kind = Kind::Shot;
    c.text = fileArgument(l, "shot FILE.png", ".png");
  } else if (cmd == "dump") {
    c.kind = Kind::Dump;
    c.text = fileArgument(l, "dump FILE.json", ".json");
  } else {
    throw BadLine{"unknown command '" + std::string(cmd) +
                  "' (commands: wait, idle, tap, press, move, release, drag, zoom, wheel, key, app, shot, dump)"};
  }
  return c;
}

}  // namespace

Script Script::parse(std::string_view source) {
  Script script;
  // Editors on some systems start a UTF-8 file with a byte-order mark; it is not part of the first command.
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  int number = 0;
  while (!source.empty() || number == 0) {
    ++number;
    std::size_t end = source.find('\n');
    std::string_view raw = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    if (raw.size() > MAX_LINE_BYTES) {
      script.errors_.push_back({number, "the line is longer than " + std::to_string(MAX_LINE_BYTES) + " bytes"});
      continue;
    }
    std::string_view text = trim(stripComment(raw));
    if (text.empty()) continue;
    Line line;
    line.args = words(text);
    line.command = line.args.front();
    line.args.erase(line.args.begin());
    line.rest = trim(text.substr(line.command.size()));
    try {
      ScriptCommand command = parseLine(line);
      command.line = number;
      script.commands_.push_back(std::move(command));
    } catch (const BadLine& bad) {
      script.errors_.push_back({number, bad.message});
    }
  }
  return script;
}

Script Script::load(const std::string& path) {
  auto refuse = [](std::string message) {
    Script script;
    script.errors_.push_back({0, std::move(message)});
    return script;
  };
  // A folder opens as a stream on some systems and reads as nothing: it is no script.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return refuse("cannot read the script: it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("cannot read the script");
  // Read to one byte past the cap, so that a device that never ends (/dev/zero) costs no more than that.
  std::string text(MAX_SCRIPT_BYTES + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) return refuse("cannot read the script");
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > MAX_SCRIPT_BYTES)
    return refuse("the script is larger than " + std::to_string(MAX_SCRIPT_BYTES / (1024 * 1024)) + " MiB");
  return parse(text);
}

std::string Script::errorReport(std::string_view fileName) const {
  std::string out;
  for (const ScriptError& e : errors_) {
    out += std::string(fileName);
    if (e.line > 0) out += ":" + std::to_string(e.line);
    out += ": " + e.message + "\n";
  }
  return out;
}

}  // namespace rt
