#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/DisplayObject.hpp"
#include "runtime/events/EventDispatcher.hpp"
#include "runtime/media/SoundChannel.hpp"

namespace durar {

/// All of the app's sound, as static calls: one looping music track at a time, one main effect at a time,
/// and a second effect channel whose effects cut nothing. Paths are relative to the asset root
/// ("sound/common/Effect_Right.mp3"); delays are in milliseconds. A file that cannot be loaded plays nothing.
///
/// The newest request for a channel wins: a new track, or stopMusic, also cancels a track still waiting for
/// its delay, and so does a new main effect or stopEffect for a waiting main effect. An optional owner binds
/// a delayed play and an effect's callback to a screen: once the owner is dropped or leaves the stage they
/// are dropped without a call. Errors thrown by callbacks are caught and dropped.
class SoundControl {
 public:
  SoundControl() = delete;

  /// Type of the plain event sent on dispatcher() when a main effect plays to its end.
  static inline const std::string EFFECT_COMPLETE = "effectComplete";

  /// Stops the current track and, after `delay` ms, loops the new one at the music volume setting.
  static void playMusic(const std::string& path, double delay = 0, rt::DisplayObject* owner = nullptr);
  /// Stops the current track.
  static void stopMusic();
  /// Music volume setting 1 at once, for the tracks that start from now on; the current track fades in over
  /// 2 s, or is at full volume at once when `fade` is false.
  static void musicOn(bool fade = true);
  /// Music volume setting 0 at once; the current track fades out over 2 s. The deactivate handler calls
  /// musicOff(false): in the background the loop may not run, so the track must fall silent at once.
  static void musicOff(bool fade = true);

  /// Cuts the main effect at once and, after `delay` ms, plays the new one `loops` times (0 or 1: once) at
  /// the effect volume setting. A callback given here replaces the remembered one, which runs each time a
  /// main effect plays to its end; without one the remembered callback stays.
  static void playEffect(const std::string& path, double delay = 0, int loops = 0,
                         std::function<void()> callback = {}, rt::DisplayObject* owner = nullptr);
  /// Stops the main effect; no "effectComplete" follows.
  static void stopEffect();
  /// Effect volume setting 1, at once on both effect channels and for later effects.
  static void effectOn();
  /// Effect volume setting 0, at once on both effect channels and for later effects.
  static void effectOff();
  /// After `delay` ms plays an effect once on the second channel; the earlier second-channel effect plays on.
  static void playEffects(const std::string& path, double delay = 0, rt::DisplayObject* owner = nullptr);
  /// Stops the second-channel effects, playing or waiting for their delay.
  static void stopEffects();
  /// Stops every sound of the app and every play still waiting for its delay.
  static void stopAllSound();

  /// The dispatcher of "effectComplete", made on first use and kept for the run.
  static rt::EventDispatcher& dispatcher();

  /// The current channels; null while idle (at start, after a stop, or for a file that could not be loaded).
  static std::shared_ptr<rt::SoundChannel> musicChannel();
  static std::shared_ptr<rt::SoundChannel> soundEffectChannel();
  static std::shared_ptr<rt::SoundChannel> soundEffectsChannel();
  /// The volume settings that new tracks and effects start at.
  static double musicST();
  static double soundEffectST();

  /// Forgets every channel, waiting play and callback and sets both volumes back to 1, as at launch (the
  /// playing channels are stopped). For a new app in the same process, as tests make.
  static void reset();
};

}  // namespace durar
