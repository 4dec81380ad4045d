#include "runtime/app/HeadlessDriver.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "runtime/app/App.hpp"
#include "runtime/app/Dump.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/render/Renderer.hpp"

namespace rt {

namespace {

using Kind = ScriptCommand::Kind;

std::string childNames(const Container& container) {
  std::string names;
  for (const auto& child : container.children()) {
    if (!names.empty()) names += ", ";
    names += child->name.empty() ? "(unnamed " + child->className() + ")" : child->name;
  }
  return names.empty() ? "it has no children" : "its children: " + names;
}

}  // namespace

HeadlessDriver::HeadlessDriver(App& app, std::string scriptName, std::ostream& errors)
    : app_(app), scriptName_(std::move(scriptName)), errors_(errors) {}

int HeadlessDriver::framesFor(double ms) {
  if (!(ms > 0)) return 0;
  // Scripts hold no longer times; the bound keeps the count well inside an int.
  ms = std::min(ms, Script::MAX_MS);
  // The small slack keeps 1000 ms at 60 frames despite 1000/60 not being exact.
  return static_cast<int>(std::ceil(ms / Clock::FRAME_MS - 1e-9));
}

void HeadlessDriver::report(const ScriptCommand& command, const std::string& message) {
  errors_ << scriptName_ << ":" << command.line << ": " << message << std::endl;
}

bool HeadlessDriver::frame() {
  app_.step();
  return !app_.exitRequested();
}

std::shared_ptr<DisplayObject> HeadlessDriver::resolvePath(const std::string& path, std::string& why) const {
  std::shared_ptr<DisplayObject> node = app_.stagePtr();
  std::string walked = "the stage";
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty()) {
      why = "the path has an empty instance name";
      return nullptr;
    }
    auto* container = dynamic_cast<Container*>(node.get());
    if (!container) {
      why = walked + " is a " + node->className() + " and has no children";
      return nullptr;
    }
    auto child = container->getChildByName(part);
    if (!child) {
      why = "no '" + part + "' in " + walked + " (" + childNames(*container) + ")";
      return nullptr;
    }
    node = child;
    walked = "'" + path.substr(0, end) + "'";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return node;
}

HeadlessDriver::Outcome HeadlessDriver::execute(const ScriptCommand& c) {
  InputRouter& input = app_.input();
  auto stepFrames = [&](int n) {
    for (int i = 0; i < n; ++i)
      if (!frame()) return false;
    return true;
  };
  auto tapAt = [&](Point p) {
    input.press(p);
    if (!frame()) return false;
    input.release(p);
    return frame();
  };
  bool goOn = true;
  switch (c.kind) {
    case Kind::Wait:
      goOn = stepFrames(framesFor(c.ms));
      break;
    case Kind::Idle: {
      // Real time, not virtual: transfers finish at the network's pace, and time in the game stands still.
      double start = Clock::wallMs();
      int inFlight = 0;
      while ((inFlight = app_.pollNetwork()) > 0 && !app_.exitRequested()) {
        if (Clock::wallMs() - start >= c.ms) {
          report(c, "idle: " + std::to_string(inFlight) + " request(s) still in flight after " +
                        std::to_string(static_cast<long>(c.ms)) + " ms; going on");
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      goOn = !app_.exitRequested();
      break;
    }
    case Kind::Tap:
      goOn = tapAt(c.point);
      break;
    case Kind::TapPath: {
      std::string why;
      auto target = resolvePath(c.text, why);
      if (!target) {
        report(c, "tap: no object at '" + c.text + "': " + why);
        return Outcome::ScriptError;
      }
      Rect b = target->getBounds(nullptr);
      goOn = tapAt({b.x + b.width / 2, b.y + b.height / 2});
      break;
    }
    case Kind::Press:
      input.press(c.point);
      break;
    case Kind::Move:
      input.move(c.point);
      break;
    case Kind::Release:
      input.release(c.point);
      break;
    case Kind::Drag: {
      input.press(c.point);
      if (!frame()) break;
      int n = std::max(1, framesFor(c.ms));
      for (int i = 1; i <= n && goOn; ++i) {
        double t = static_cast<double>(i) / n;
        input.move({c.point.x + (c.to.x - c.point.x) * t, c.point.y + (c.to.y - c.point.y) * t});
        goOn = frame();
      }
      if (!goOn) break;
      goOn = stepFrames(framesFor(c.holdMs));
      if (!goOn) break;
      input.release(c.to);
      goOn = frame();
      break;
    }
    case Kind::Zoom: {
      Point at = c.at.value_or(Point{app_.stage().stageWidth() / 2.0, app_.stage().stageHeight() / 2.0});
      input.zoom(c.factor, at);
      break;
    }
    case Kind::Wheel: {
      Point at = c.at.value_or(Point{app_.stage().stageWidth() / 2.0, app_.stage().stageHeight() / 2.0});
      input.wheel(c.notches, c.ctrl, at);
      break;
    }
    case Kind::Key:
      app_.keyDown(c.keyCode);
      break;
    case Kind::Activate:
      app_.setActive(true);
      break;
    case Kind::Deactivate:
      app_.setActive(false);
      break;
    case Kind::Exit:
      app_.exit(0);
      break;
    case Kind::Shot: {
      app_.render();
      auto picture = app_.renderer().snapshot();
      std::error_code ec;
      auto parent = std::filesystem::path(c.text).parent_path();
      if (!parent.empty()) std::filesystem::create_directories(parent, ec);
      if (!picture || !savePng(*picture, c.text)) {
        report(c, "shot: cannot write " + c.text);
        return Outcome::Failed;
      }
      break;
    }
    case Kind::Dump:
      if (auto problem = writeDump(app_, c.text)) {
        report(c, "dump: " + *problem);
        return Outcome::Failed;
      }
      break;
  }
  return goOn && !app_.exitRequested() ? Outcome::Next : Outcome::Stop;
}

int HeadlessDriver::run(const Script& script) {
  if (!script.ok()) {
    errors_ << script.errorReport(scriptName_) << std::flush;
    return SCRIPT_ERROR;
  }
  for (const ScriptCommand& command : script.commands()) {
    if (app_.exitRequested()) break;
    Outcome outcome = execute(command);
    if (outcome == Outcome::Failed) return RUN_FAILED;
    if (outcome == Outcome::ScriptError) return SCRIPT_ERROR;
    if (outcome == Outcome::Stop) break;
  }
  // The end of the script is the end of the run, announced as any exit is.
  if (!app_.exitRequested()) app_.exit(0);
  return app_.exitRequested() ? app_.exitStatus() : 0;
}

}  // namespace rt
