#pragma once
#include <any>
#include <memory>
#include <string>

#include "runtime/events/Event.hpp"
#include "runtime/events/EventDispatcher.hpp"

namespace durar {

/// The game's one event type: a type, a payload and, unlike plain events, bubbling by default.
/// Navigation goes over the shared dispatcher; screens' children talk to their screen by bubbling.
class ZOVEvent : public rt::Event {
 public:
  static inline const std::string CHANGE_PACK = "changePack";
  static inline const std::string REMOVE_QUIZ = "removeQuiz";
  static inline const std::string EXIT_DISPLAY = "exitDisplay";
  static inline const std::string INFO_DISPLAY = "infoDisplay";
  static inline const std::string LANGUAGE_CHANGE = "languageChange";
  static inline const std::string MUSIC_ON = "musicOn";
  static inline const std::string MUSIC_OFF = "musicOff";
  static inline const std::string EFFECT_ON = "effectOn";
  static inline const std::string EFFECT_OFF = "effectOff";
  static inline const std::string LOAD_QUIZ = "loadQuiz";
  static inline const std::string LOAD_RESULT = "loadResult";
  static inline const std::string BACK_TO_TABLE = "backToTable";

  explicit ZOVEvent(std::string type, std::any payload = {}, bool bubbles = true, bool cancelable = false)
      : rt::Event(std::move(type), bubbles, cancelable), data(std::move(payload)) {}

  /// The payload; empty for none.
  std::any data;
  /// The payload as text, or "" when it is not text.
  std::string dataString() const;

  /// The one dispatcher shared by the whole app, made on first use and never replaced.
  static rt::EventDispatcher& dispatcher();

  ZOVEvent clone() const { return ZOVEvent(type(), data, bubbles(), cancelable()); }
  /// [ZOVEvent type="changePack" data="Home" bubbles=true cancelable=false eventPhase=0]
  std::string toString() const;
};

}  // namespace durar
