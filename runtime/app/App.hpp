#pragma once
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "runtime/anim/Clock.hpp"
#include "runtime/app/Options.hpp"
#include "runtime/display/DrawingRecord.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/events/EventDispatcher.hpp"

namespace rt {

class StartPictures;

class InputRouter;
class Renderer;

/// The application: one stage, one clock, the input router, the drawing target and the app's own events.
///
/// There is one App at a time; game code reaches it through App::current(). The application itself is an
/// event dispatcher for "activate", "deactivate", "exiting" (cancelable) and "keyDown" (cancelable: the Back
/// key's default action, leaving the app, is skipped when a listener prevents it).
class App : public EventDispatcher {
 public:
  enum class Mode { Window, Headless };

  App(Mode mode, Options options);
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  /// The running app. Throws std::logic_error when there is none.
  static App& current();
  static bool exists();

  Mode mode() const { return mode_; }
  const Options& options() const { return options_; }
  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
  Clock& clock() { return clock_; }
  InputRouter& input() { return *input_; }
  /// Draws into the window, or into an off-screen surface when headless.
  Renderer& renderer() { return *renderer_; }
  /// In a window, the pictures the last start decoded before its first frame, being decoded ahead; else null.
  StartPictures* startPictures() { return startPictures_.get(); }

  /// One frame: the network is polled, the clock moves by `elapsedMs`, due timers run, step hooks run (tweens,
  /// clips, sound), then "enterFrame" goes out. Drawing is separate (render()).
  void step(double elapsedMs = Clock::FRAME_MS);
  /// Keeps an object alive until the start of the next frame: for something taken out of the tree inside a
  /// handler of its own, which must outlive the dispatch that is still running in it.
  void keepUntilNextFrame(std::shared_ptr<void> object) { keptUntilNextFrame_.push_back(std::move(object)); }
  /// Hooks that run each frame after the clock's own, before "enterFrame" (the art library advances clips here).
  Connection onFrame(std::function<void()> fn);
  /// Draws the stage and shows it, always (a headless shot draws this way).
  void render();
  /// Draws and shows the frame only when it would differ from the one shown last: when some object that
  /// is drawn moved, changed its content or came or went, the device's view changed, or invalidate() was
  /// called. True when it drew. The window loop calls it once a frame; a still screen costs no drawing.
  bool presentIfChanged();
  /// Makes the next presentIfChanged() draw whatever the stage holds (the window was exposed or resized).
  void invalidate() { invalidated_ = true; }
  /// Frames presentIfChanged() has drawn and shown.
  std::uint64_t presentedFrames() const { return presentedFrames_; }
  /// Work that may wait for spare time (decoding pictures of a screen likely to come): the window's loop
  /// calls each hook after a frame is shown, with the wall-clock time (Clock::wallMs) by which it should be
  /// done so that the next frame starts on time. Headless runs call none unless told to (runIdle).
  Connection onIdle(std::function<void(double untilMs)> fn);
  /// Runs the idle hooks for `msLeft` milliseconds of spare time from now; nothing when there is none.
  void runIdle(double msLeft);

  /// The network layer's hook: delivers finished transfers (their completions run inside it) and returns
  /// how many requests are still in flight. Polled at the start of every frame and by the headless driver's
  /// `idle`; one hook at a time, registered for as long as the handle lives.
  Connection setNetworkPoll(std::function<int()> poll);
  /// Runs the network hook once; the number of requests still in flight (0 with no hook).
  int pollNetwork();

  /// Window mode: runs the loop at 60 frames per second until exit, each frame started at its own deadline
  /// on the real clock, drawing only frames that changed. Returns the exit status.
  int run();

  /// Asks the app to end after the current frame (sends "exiting" first; a listener may cancel it).
  void exit(int status = 0);
  bool exitRequested() const { return exitRequested_; }
  int exitStatus() const { return exitStatus_; }

  /// Sends the launch's "activate", once: call it after the game's root object is made, so that what listens
  /// for activation hears the launch too.
  void announceLaunch();
  /// Sends activate / deactivate, once per change.
  void setActive(bool active);
  bool active() const { return active_; }
  /// Keeps the display awake while the app runs (screen saver off in a window).
  void setKeepAwake(bool keepAwake);
  bool keepAwake() const { return keepAwake_; }

  /// Delivers a key-down; runs the default action (leaving the app on Back) unless a listener prevents it.
  void keyDown(int keyCode);

  /// The run's random numbers: uniform in [0, 1), the same sequence for the same --seed.
  double random();
  std::mt19937_64& randomEngine() { return random_; }

  /// The device's reported screen height in pixels (--screen-height, else the window's height).
  int screenHeight() const;
  /// Adds a named section to the headless driver's dump ("store", "sound", "analytics", ...); it is part of
  /// every dump for as long as the handle lives.
  Connection addDumpSection(std::string section, std::function<nlohmann::json()> fn);
  /// Every registered section by name.
  nlohmann::json dumpSections() const;

  /// The app's one instance of a service (tween engine, mixer, fonts, art library, ...), made on first use
  /// as T(App&) and destroyed with the app: after the stage's tree, in reverse order of creation, before
  /// the renderer.
  template <typename T>
  T& service() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto made = std::make_shared<T>(*this);
    T& ref = *made;
    services_.emplace(std::type_index(typeid(T)), made);
    serviceOrder_.push_back(std::move(made));
    return ref;
  }
  /// Makes service T in the first idle time with at least `minIdleMs` left, unless something used it sooner,
  /// so that what making it costs (opening a file, say) falls on a screen being looked at, not in a switch.
  template <typename T>
  void makeInIdle(double minIdleMs) {
    idleMakers_.push_back(onIdle([this, minIdleMs](double untilMs) {
      if (!hasService<T>() && Clock::wallMs() + minIdleMs <= untilMs) service<T>();
    }));
  }
  /// Whether the service has been made.
  template <typename T>
  bool hasService() const {
    return services_.count(std::type_index(typeid(T))) > 0;
  }

  /// Folder of the built assets (pictures, sounds, the art library) and of the player's data.
  const std::string& assetDir() const { return assetDir_; }
  const std::string& dataDir() const { return dataDir_; }

 private:
  void pumpWindowEvents();
  /// What presentIfChanged() would draw now, into `record`.
  void recordFrame(DrawingRecord& record) const;
  Mode mode_;
  Options options_;
  std::string assetDir_, dataDir_;
  std::shared_ptr<Stage> stage_;
  Clock clock_;
  std::unique_ptr<StartPictures> startPictures_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<InputRouter> input_;
  std::vector<std::shared_ptr<detail::Slot<void()>>> frameHooks_;
  std::vector<std::shared_ptr<detail::Slot<void(double)>>> idleHooks_;
  struct DumpSection {
    std::string name;
    std::shared_ptr<detail::Slot<nlohmann::json()>> fn;
  };
  std::vector<DumpSection> dumpSections_;
  std::shared_ptr<detail::Slot<int()>> networkPoll_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  std::vector<Connection> idleMakers_;
  std::vector<std::shared_ptr<void>> keptUntilNextFrame_;
  /// The record of the frame on screen, and the one being compared with it (kept to reuse its storage).
  DrawingRecord shownRecord_, nextRecord_;
  bool invalidated_ = true;
  std::uint64_t presentedFrames_ = 0;
  /// The hand cursor of the window (null headless), made with the window and freed with it.
  std::shared_ptr<void> handCursor_;
  std::mt19937_64 random_;
  bool active_ = true;
  bool launchAnnounced_ = false;
  bool keepAwake_ = false;
  bool exitRequested_ = false;
  int exitStatus_ = 0;
};

}  // namespace rt
