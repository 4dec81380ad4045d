#include "runtime/app/App.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "runtime/app/AssetDir.hpp"
#include "runtime/app/InputRouter.hpp"
#include "runtime/app/Log.hpp"
#include "runtime/library/StartPictures.hpp"
#include "runtime/render/Renderer.hpp"

namespace rt {

namespace {

App* g_current = nullptr;

/// How many frames behind its deadlines the window loop may fall and still make them up.
constexpr double CATCH_UP_FRAMES = 5;
// Left before each frame's deadline once the idle work is done: its start is not pushed back by it.
constexpr double IDLE_MARGIN_MS = 1;

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/durar";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/durar";
  return "durar-data";
}

}  // namespace

App::App(Mode mode, Options options)
    : mode_(mode), options_(std::move(options)), stage_(std::make_shared<Stage>()), random_(options_.seed) {
  if (g_current) throw std::logic_error("App: only one App may exist at a time; destroy the first one before");
  assetDir_ = options_.assetDir.empty() ? AssetDir::forRunningProgram() : options_.assetDir;
  dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
  if (options_.view.empty())
    throw std::logic_error("App: Options::view is empty; leave it at its default (the whole stage) or give it a size");
  if (mode_ == Mode::Window) {
    Renderer::WindowSettings ws;
    // The first pictures decode while the window is made, once the video system is up.
    ws.videoStarted = [this] {
      startPictures_ = std::make_unique<StartPictures>(dataDir_ + "/start-pictures.txt", assetDir_);
    };
    ws.width = options_.windowWidth;
    ws.height = options_.windowHeight;
    ws.fullscreen = options_.fullscreen;
    ws.forceSoftware = options_.renderer == "software";
    renderer_ = Renderer::createWindow(ws, options_.view);
  } else {
    renderer_ = Renderer::createHeadless(options_.view);
  }
  input_ = std::make_unique<InputRouter>(*stage_);
  if (mode_ == Mode::Window) {
    handCursor_ = std::shared_ptr<void>(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND),
                                        [](void* c) { SDL_FreeCursor(static_cast<SDL_Cursor*>(c)); });
    input_->setCursorHook([this](bool hand) {
      SDL_Cursor* cursor = hand && handCursor_ ? static_cast<SDL_Cursor*>(handCursor_.get()) : SDL_GetDefaultCursor();
      if (cursor) SDL_SetCursor(cursor);
    });
  }
  g_current = this;
}

App::~App() {
  // The tree goes before the renderer so that no picture outlives the textures' owner.
  stage_->removeChildren();
  keptUntilNextFrame_.clear();
  frameHooks_.clear();
  idleHooks_.clear();
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  input_.reset();
  handCursor_.reset();
  renderer_.reset();
  if (g_current == this) g_current = nullptr;
}

App& App::current() {
  if (!g_current) throw std::logic_error("App::current: no App is running; create an rt::App first");
  return *g_current;
}

bool App::exists() { return g_current != nullptr; }

Connection App::onFrame(std::function<void()> fn) {
  auto slot = std::make_shared<detail::Slot<void()>>(std::move(fn));
  std::erase_if(frameHooks_, [](const auto& s) { return !s->active(); });
  frameHooks_.push_back(slot);
  return Connection(slot);
}

Connection App::onIdle(std::function<void(double)> fn) {
  auto slot = std::make_shared<detail::Slot<void(double)>>(std::move(fn));
  std::erase_if(idleHooks_, [](const auto& s) { return !s->active(); });
  idleHooks_.push_back(slot);
  return Connection(slot);
}

void App::runIdle(double msLeft) {
  if (!(msLeft > 0)) return;
  double until = Clock::wallMs() + msLeft;
  const auto hooks = idleHooks_;
  for (const auto& hook : hooks) {
    if (Clock::wallMs() >= until) break;
    (*hook)(until);
  }
}

Connection App::addDumpSection(std::string section, std::function<nlohmann::json()> fn) {
  auto slot = std::make_shared<detail::Slot<nlohmann::json()>>(std::move(fn));
  std::erase_if(dumpSections_, [](const DumpSection& s) { return !s.fn->active(); });
  dumpSections_.push_back({std::move(section), slot});
  return Connection(slot);
}

nlohmann::json App::dumpSections() const {
  nlohmann::json out = nlohmann::json::object();
  for (const DumpSection& s : dumpSections_)
    if (s.fn->active()) out[s.name] = (*s.fn)();
  return out;
}

Connection App::setNetworkPoll(std::function<int()> poll) {
  if (networkPoll_) networkPoll_->disconnect();
  networkPoll_ = std::make_shared<detail::Slot<int()>>(std::move(poll));
  return Connection(networkPoll_);
}

int App::pollNetwork() {
  if (!networkPoll_ || !networkPoll_->active()) return 0;
  // Hold the hook: a completion inside it may replace or drop it.
  auto poll = networkPoll_;
  return (*poll)();
}

void App::step(double elapsedMs) {
  // Released before anything of the new frame runs, so no timer of the new frame reaches them.
  std::vector<std::shared_ptr<void>> kept;
  kept.swap(keptUntilNextFrame_);
  kept.clear();
  pollNetwork();
  clock_.step(elapsedMs);
  const auto hooks = frameHooks_;
  for (const auto& hook : hooks) (*hook)();
  stage_->broadcastEnterFrame();
}

void App::render() {
  renderer_->renderStage(*stage_);
  renderer_->present();
}

void App::recordFrame(DrawingRecord& record) const {
  record.clear();
  // The device's side: which part of the stage shows, where and how big, over which background.
  record.rect(renderer_->view());
  Letterbox box = renderer_->letterbox();
  for (double v : {box.scale, box.offsetX, box.offsetY, renderer_->pixelScale()}) record.number(v);
  record.word(stage_->background.rgb);
  record.number(stage_->background.alpha);
  stage_->recordDrawing(record, 1);
}

bool App::presentIfChanged() {
  recordFrame(nextRecord_);
  if (!invalidated_ && nextRecord_ == shownRecord_) return false;
  std::swap(shownRecord_, nextRecord_);
  // Only what changed is drawn again, unless the window may have lost what it showed.
  if (invalidated_) renderer_->renderStage(*stage_);
  else renderer_->renderChanged(*stage_);
  renderer_->present();
  invalidated_ = false;
  ++presentedFrames_;
  return true;
}

void App::exit(int status) {
  if (exitRequested_) return;
  Event exiting(EventType::EXITING, false, true);
  if (!dispatchEvent(exiting)) return;
  exitRequested_ = true;
  exitStatus_ = status;
}

void App::announceLaunch() {
  if (launchAnnounced_) return;
  launchAnnounced_ = true;
  active_ = true;
  dispatchEvent(Event(EventType::ACTIVATE));
}

void App::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  dispatchEvent(Event(active ? EventType::ACTIVATE : EventType::DEACTIVATE));
}

void App::setKeepAwake(bool keepAwake) {
  keepAwake_ = keepAwake;
  if (mode_ != Mode::Window) return;
  if (keepAwake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void App::keyDown(int keyCode) {
  KeyboardEvent event(EventType::KEY_DOWN, keyCode);
  bool proceed = dispatchEvent(event);
  // The Back key's default is to leave the app, as on a phone.
  if (proceed && keyCode == Keyboard::BACK) exit(0);
}

double App::random() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }

int App::screenHeight() const {
  if (options_.screenHeight > 0) return options_.screenHeight;
  return options_.windowHeight;
}

int App::run() {
  if (mode_ != Mode::Window) throw std::logic_error("App::run: the loop runs in a window; drive a headless app by step()");
  double last = Clock::wallMs();
  double deadline = last;
  invalidate();
  // For the cold-start benchmark: when the first frame is shown, on the same clock as its own.
  bool noteFirstFrame = std::getenv("DURAR_NOTE_FIRST_FRAME") != nullptr;
  while (!exitRequested_) {
    double frameStart = Clock::wallMs();
    pumpWindowEvents();
    if (exitRequested_) break;
    // A long stall (a dragged window, a breakpoint) is not replayed as a burst of frames.
    step(std::min(frameStart - last, 100.0));
    last = frameStart;
    // Screens change under a still pointer: the cursor follows what is there now.
    input_->refreshCursor();
    if (presentIfChanged()) {
      if (noteFirstFrame) std::fprintf(stderr, "first frame presented at %.3f ms\n", Clock::wallMs());
      noteFirstFrame = false;
      if (startPictures_) startPictures_->done();
    }
    // Each frame has its deadline a frame after the last one's, so the rate holds at 60 (clips move a frame a
    // tick) whatever a frame cost: a frame that woke or ran late is made up by the next ones starting sooner.
    // After a real stall (a dragged window, a breakpoint) the count starts again from now instead.
    deadline += Clock::FRAME_MS;
    double now = Clock::wallMs();
    if (now - deadline > CATCH_UP_FRAMES * Clock::FRAME_MS) deadline = now;
    // What can wait runs in the time left before the next frame is due.
    runIdle(deadline - IDLE_MARGIN_MS - now);
    Clock::sleepUntilWallMs(deadline);
  }
  return exitStatus_;
}

void App::pumpWindowEvents() {
  SDL_Event e;
  Letterbox box = renderer_->letterbox();
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        exit(0);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            setActive(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            setActive(true);
            invalidate();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            setActive(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            renderer_->windowResized(e.window.data1, e.window.data2);
            box = renderer_->letterbox();
            invalidate();
            break;
          // The window system may have lost what was shown: it is drawn again.
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            invalidate();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input_->press(box.toStage({double(e.button.x), double(e.button.y)}));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          input_->release(box.toStage({double(e.button.x), double(e.button.y)}));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input_->move(box.toStage({double(e.motion.x), double(e.motion.y)}));
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
        // As the system reports it, so that a touchpad's "natural" scrolling keeps the player's setting.
        input_->wheel(e.wheel.preciseY, ctrl, box.toStage({double(mx), double(my)}));
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Touch positions are fractions of the window.
        int w = 0, h = 0;
        SDL_GetWindowSize(renderer_->window(), &w, &h);
        Point p = box.toStage({e.tfinger.x * w, e.tfinger.y * h});
        long id = static_cast<long>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) input_->fingerDown(id, p);
        else if (e.type == SDL_FINGERMOTION) input_->fingerMove(id, p);
        else input_->fingerUp(id, p);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE) keyDown(Keyboard::BACK);
        else if (e.key.keysym.sym == SDLK_BACKSPACE) keyDown(Keyboard::BACKSPACE);
        else keyDown(static_cast<int>(e.key.keysym.sym));
        break;
      // The renderer lost its textures, and what was on screen with them.
      case SDL_RENDER_DEVICE_RESET:
        renderer_->texturesLost();
        invalidate();
        break;
      case SDL_RENDER_TARGETS_RESET:
        invalidate();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        setActive(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        setActive(true);
        break;
      default:
        break;
    }
  }
}

}  // namespace rt
