#include "runtime/display/DisplayObject.hpp"

#include <cstdint>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "runtime/display/Container.hpp"
#include "runtime/display/DrawingRecord.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/render/Canvas.hpp"

namespace rt {

DisplayObject::~DisplayObject() {
  if (mask_) --mask_->maskUsers_;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* node = this;
  while (node->parent_) node = node->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(node));
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
  if (mask_) --mask_->maskUsers_;
  mask_ = std::move(mask);
  if (mask_) ++mask_->maskUsers_;
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = localMatrix();
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
  Rect local = contentBounds();
  if (local.empty()) return {};
  Matrix toRoot = concatenatedMatrix();
  if (!space) return toRoot.mapRect(local);
  return (space->concatenatedMatrix().inverted() * toRoot).mapRect(local);
}

double DisplayObject::width() const { return getBounds(parent_ ? static_cast<const DisplayObject*>(parent_) : this).width; }
double DisplayObject::height() const {
  return getBounds(parent_ ? static_cast<const DisplayObject*>(parent_) : this).height;
}

bool DisplayObject::hitTestPoint(Point stagePoint) const {
  if (!visible) return false;
  Matrix m = concatenatedMatrix();
  if (!m.invertible()) return false;
  if (mask_ && !mask_->getBounds(nullptr).contains(stagePoint)) return false;
  return hitsLocal(m.inverted().apply(stagePoint));
}

bool DisplayObject::hitsLocal(Point local) const { return contentBounds().contains(local); }

std::shared_ptr<DisplayObject> DisplayObject::findTarget(Point stagePoint) {
  // A leaf is never a target itself: its nearest enabled container is (see Container::findTarget).
  (void)stagePoint;
  return nullptr;
}

void DisplayObject::render(Canvas& canvas, const Matrix& parentToDevice, double parentAlpha) const {
  if (!visible || isMask()) return;
  double a = parentAlpha * alpha;
  if (a <= 0) return;
  renderContent(canvas, parentToDevice * localMatrix(), a);
}

void DisplayObject::renderContent(Canvas& canvas, const Matrix& toDevice, double worldAlpha) const {
  if (mask_) {
    // One box straight from the mask's space to the device, so that a device turned against the stage (the
    // picture of a rotated object in drawToBitmap) still clips to the mask's own box.
    Rect clip = (canvas.stageToDevice() * mask_->concatenatedMatrix()).mapRect(mask_->contentBounds());
    canvas.pushClip(clip);
    draw(canvas, toDevice, worldAlpha);
    canvas.popClip();
  } else {
    draw(canvas, toDevice, worldAlpha);
  }
}

void DisplayObject::draw(Canvas&, const Matrix&, double) const {}

void DisplayObject::recordDrawing(DrawingRecord& record, double parentAlpha) const {
  // The same tests as render(), in the same order: what it skips leaves one mark and nothing of its subtree.
  constexpr std::uint64_t SKIPPED = 0x5C1B, DRAWN = 0xD4A1, MASKED = 0x3A5C;
  double a = parentAlpha * alpha;
  if (!visible || isMask() || a <= 0) {
    record.word(SKIPPED);
    return;
  }
  record.word(DRAWN);
  // The class says how its content is laid out in the record, so two different trees never read the same.
  record.word(reinterpret_cast<std::uintptr_t>(&typeid(*this)));
  for (double v : {x, y, scaleX, scaleY, rotation, alpha}) record.number(v);
  if (mask_) {
    // renderContent clips to the mask's box as the mask sits now, wherever it is in the tree.
    record.word(MASKED);
    record.matrix(mask_->concatenatedMatrix());
    record.rect(mask_->contentBounds());
  }
  recordContent(record, a);
}

void DisplayObject::recordContent(DrawingRecord&, double) const {}

void DisplayObject::startDrag(bool lockCenter, std::optional<Rect> bounds) {
  if (Stage* s = stage()) s->beginDrag(*this, lockCenter, bounds);
}

void DisplayObject::stopDrag() {
  if (Stage* s = stage()) s->endDrag(this);
}

namespace {

template <typename Self>
auto* transformField(Self& self, std::string_view property) {
  if (property == "x") return &self.x;
  if (property == "y") return &self.y;
  if (property == "scaleX") return &self.scaleX;
  if (property == "scaleY") return &self.scaleY;
  if (property == "rotation") return &self.rotation;
  if (property == "alpha") return &self.alpha;
  return static_cast<decltype(&self.x)>(nullptr);
}

}  // namespace

std::optional<double> DisplayObject::getProperty(std::string_view property) const {
  if (const double* field = transformField(*this, property)) return *field;
  return std::nullopt;
}

bool DisplayObject::setProperty(std::string_view property, double value) {
  double* field = transformField(*this, property);
  if (!field) return false;
  *field = value;
  return true;
}

void DisplayObject::describe(nlohmann::json& out) const {
  out["class"] = className();
  out["symbol"] = symbolName;
  out["name"] = name;
  out["x"] = x;
  out["y"] = y;
  out["scaleX"] = scaleX;
  out["scaleY"] = scaleY;
  out["rotation"] = rotation;
  out["alpha"] = alpha;
  out["visible"] = visible;
  out["mouseEnabled"] = mouseEnabled;
  Rect b = getBounds(nullptr);
  out["bounds"] = {{"x", b.x}, {"y", b.y}, {"width", b.width}, {"height", b.height}};
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

}  // namespace rt
