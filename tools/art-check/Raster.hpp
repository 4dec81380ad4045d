#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// What the picture checks share: a picture as pixels, rasterised by rsvg-convert as the build does, the SVG
/// edits that single out one creature, CIELAB colours and a distance map.
namespace raster {

struct Lab {
  double l = 0, a = 0, b = 0;
};
Lab toLab(std::uint32_t argb);
/// CIE76 colour difference.
double deltaE(const Lab& p, const Lab& q);

/// A picture as 0xAARRGGBB pixels.
struct Image {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
};

/// Writes the SVG text beside `base` and rasterises it at its own size; an empty image when that fails.
Image render(const std::string& rsvg, const std::string& svgText, const std::filesystem::path& base);
/// The SVG with the group whose id is exactly `id` hidden.
std::string hide(std::string svg, const std::string& id);
/// The SVG with one group painted flat magenta, so that its pixels can be told apart exactly.
std::string flag(std::string svg, const std::string& id);
bool isFlag(std::uint32_t argb);

/// One line of the picture table: KEY STARS ART_PATH CREATURE_ID...
struct PictureLine {
  std::string key, path;
  int stars = 0;
  std::vector<std::string> creatures;
};
/// The lines of a picture table (`#` starts a comment); each malformed line, or an unreadable table, adds a
/// message to `problems` and is left out.
std::vector<PictureLine> readPictureTable(const std::string& tableFile, std::vector<std::string>& problems);

/// Chamfer distance (in pixels, about) from every pixel to the nearest pixel of the mask.
std::vector<float> distanceTo(const std::vector<char>& mask, int w, int h);

}  // namespace raster
