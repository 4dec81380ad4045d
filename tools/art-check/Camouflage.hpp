#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/art-check/Raster.hpp"

/// Measures how well each hidden-object picture hides its creatures. For every picture it rasterises the
/// SVG as drawn, and for each creature twice more with that creature's group painted flat magenta (once
/// without the group "fg" in front of it): so the creature's own pixels, the share of them that the
/// foreground covers, and a ring of background about 30 px wide around them are known exactly. The colour difference is the CIELAB
/// distance (CIE76) between the mean colour of the creature's visible pixels and that of the ring.
///
/// The table file has one picture a line ('#' starts a comment):
///   KEY STARS ART_PATH CREATURE_ID...      e.g. "A1 1 zoom/find/a1 creature"
class Camouflage {
 public:
  struct Row {
    std::string key, creature;
    int stars = 0;
    long pixels = 0;
    double deltaE = 0, covered = 0;
  };

  /// `artDir` holds the SVG sources (assets/art); `rsvg` is the rsvg-convert program.
  Camouflage(std::string artDir, std::string rsvg);
  /// One creature's three rasterisations: the picture as drawn, the creature flagged without the foreground,
  /// and flagged with it. Handed to a further measure while they are at hand.
  struct Rasters {
    std::string key, creature;
    int stars = 0;
    const raster::Image &full, &alone, &seen;
  };
  /// Called from the worker threads, once per creature that has pixels.
  using OnCreature = std::function<void(const Rasters&)>;

  /// Reads the table and measures every picture in it (in parallel); problems are collected.
  void measure(const std::string& tableFile, const OnCreature& also = {});
  const std::vector<Row>& rows() const { return rows_; }
  /// The measured table as text, then the mean colour difference per star count.
  std::string table() const;
  /// What breaks the rules: a creature that cannot be found (no pixels, a difference under 5, more than a
  /// third covered), a picture that cannot be read, or mean differences that do not fall as stars rise.
  std::vector<std::string> problems() const;

 private:
  std::string artDir_, rsvg_;
  std::vector<Row> rows_;
  std::vector<std::string> problems_;
};
