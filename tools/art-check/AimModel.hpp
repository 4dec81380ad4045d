#pragma once
#include <string>
#include <vector>

/// A child's aim at the hidden-object creatures: taps scattered with a normal error of 15 stage px on each
/// axis, at the start zoom 0.85, around points spread evenly over the creature as drawn (its group alone,
/// painted flat and rasterised, as Camouflage finds it), tested against the hit
/// areas of the art library's Find_BugClick at the level's frame. It also taps all round each creature
/// 40 stage px beyond its drawn edge, where a tap must miss it. Random numbers come from a fixed seed and
/// a generator whose sequence the standard fixes, so the table is the same on every machine.
///
/// It reads the same table as Camouflage (tools/art-check/pictures.txt); creature group "creature" is hit
/// area "bug", "creatureN" is "bN".
class AimModel {
 public:
  static constexpr double START_SCALE = 0.85, AIM_ERROR = 15, FAR = 40;  // stage px
  static constexpr double MIN_HIT = 0.9, MIN_HIT_CROWDED = 0.8;  // one creature, several

  struct Row {
    std::string key, creature, area;
    long taps = 0, hits = 0, farTaps = 0, farHits = 0;
    double hitShare() const { return taps ? static_cast<double>(hits) / taps : 0; }
    double farShare() const { return farTaps ? static_cast<double>(farHits) / farTaps : 0; }
  };

  /// `artDir` holds the SVG sources (assets/art), `libraryDir` the art library (assets/library), `builtDir`
  /// the built assets; `rsvg` is the rsvg-convert program.
  AimModel(std::string artDir, std::string libraryDir, std::string builtDir, std::string rsvg);
  /// Reads the table and taps at every creature in it; problems are collected.
  void measure(const std::string& tableFile);
  const std::vector<Row>& rows() const { return rows_; }
  std::string table() const;
  /// A creature hit less often than MIN_HIT (MIN_HIT_CROWDED on a level of several), a tap FAR beyond one
  /// that still hits it, a picture or hit area that cannot be read.
  std::vector<std::string> problems() const;

 private:
  std::string artDir_, libraryDir_, builtDir_, rsvg_;
  std::vector<Row> rows_;
  std::vector<std::string> problems_;
};
