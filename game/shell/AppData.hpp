#pragma once
#include <string>
#include <vector>

namespace durar {

/// The run's global state, read and written directly by every screen. Nothing of it is persisted: every
/// launch starts from these values (Main fills in the rest).
class AppData {
 public:
  AppData() = delete;

  static inline const std::string SCREEN_WIDTH_I5 = "screenWidthI5";
  static inline const std::string MUSIC_ON = "musicOn";
  static inline const std::string MUSIC_OFF = "musicOff";
  static inline const std::string EFFECT_ON = "effectOn";
  static inline const std::string EFFECT_OFF = "effectOff";
  /// Scene x of the stage's left edge on every system, where full-screen art is placed (the mask shows the
  /// scene from here to 1024).
  static constexpr double FULL_SCREEN_X = -256;

  static inline std::string AppVersion = "1.0.3";
  static inline std::string AppName = "DURAR";
  static inline std::string OperatingSystem = "Android";
  /// Horizontal offset of the scene: -256 on Android, -128 on iOS.
  static inline double OperatingSystemMove = -256;
  /// SCREEN_WIDTH_I5 on an iOS device 1136 pixels high (which then uses the wide layout), else empty.
  static inline std::string ScreenWidth;
  static inline std::vector<std::string> LANG_Vec{"en", "tc", "sc"};
  /// The current language code, also the frame label of every language-dependent clip.
  static inline std::string LANGUAGE;
  static inline int Stage_Width = 0;
  static inline int Stage_Height = 0;
  static inline std::string QuizContentName;
  static inline std::string QuizCurrentLV;
  static inline std::string Music_Status = MUSIC_ON;
  static inline std::string Effect_Status = EFFECT_ON;

  /// The wide layout (visible strip from scene x -256 to 1024): Android, and iOS at 1136 pixels.
  static bool wideLayout() { return OperatingSystem == "Android" || ScreenWidth == SCREEN_WIDTH_I5; }
  /// Whether the buttons that lead out of the game (store pages, web links, the full edition) can be used: on
  /// Android. On iOS they would do nothing, so they show as unavailable.
  static bool linksOut() { return OperatingSystem == "Android"; }
  /// Scene x of the visible strip's left and right edges in the current layout.
  static double leftEdge() { return wideLayout() ? -256 : -128; }
  static double rightEdge() { return wideLayout() ? 1024 : 896; }

  /// Back to the values of a fresh launch (for a new run in the same process, as tests do).
  static void reset();
};

}  // namespace durar
