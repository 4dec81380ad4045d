#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "tools/art-check/Camouflage.hpp"

/// How hard each creature is to find at the start view, as a person looking at the screen finds it. The
/// picture is taken as the player first sees it (scaled to the start zoom, in stage pixels), and per creature:
///   outline   CIELAB difference between the mean colour over its filled silhouette (legs, antennae and what
///             shows between them, foreground included) and a ring around it
///   edge      how much stronger the lightness edges along the silhouette are than those in the ring
///   texture   how much stronger the lightness edges inside the creature are than those in the ring
///   grain     how differently its edges run from the ring's (0 alike, 2 crosswise)
///   rare      how far, on average, its visible colours are from every common colour of the ring
///   salient   the same for its most distinct small patch (an eye, a bright spot)
///   area      visible pixels at the start view; covered: the share of them that the foreground hides
///   busy      mean lightness edge strength in the ring; spread: RMS colour difference within the ring
///   centre    distance of the silhouette's middle from the view's centre
/// These are combined into one score, 0 (seen at once) to 100 (hidden); the formula and why each weight are
/// in tools/art-check/README.md.
class Findability {
 public:
  static constexpr double kStartZoom = 0.85;

  struct Terms {
    double outline = 0, edge = 0, texture = 0, grain = 0, rare = 0, salient = 0, area = 0, covered = 0, busy = 0, spread = 0, centre = 0;
  };
  struct Row {
    std::string key, creature;
    int stars = 0;
    Terms terms;
    double score = 0;
  };
  /// A level: one creature's score, or, with many creatures, their mean (which decides the star order: every
  /// creature has to be found) and the easiest of them.
  struct Level {
    std::string key;
    int stars = 0, creatures = 0;
    double score = 0, easiest = 0;
  };

  /// Measures one creature (any thread).
  void add(const Camouflage::Rasters& rasters);
  static Row measure(const Camouflage::Rasters& rasters);
  static double score(const Terms& terms);

  std::vector<Row> rows() const;
  std::vector<Level> levels() const;
  std::string table() const;
  /// A level that scores no harder than a level with fewer stars.
  std::vector<std::string> problems() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Row> rows_;
};
