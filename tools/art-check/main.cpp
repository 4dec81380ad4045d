// art_check: proves that the art library holds everything the game asks for (see rt::LibraryCheck).
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/library/LibraryCheck.hpp"
#include "tools/art-check/AimModel.hpp"
#include "tools/art-check/Camouflage.hpp"
#include "tools/art-check/Findability.hpp"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: art_check --assets SOURCE_ASSETS [--built BUILT_ASSETS] [--sound-sources DIR]... [--required LIST]...\n"
               "                 [--pictures TABLE --rsvg RSVG_CONVERT] [--aim TABLE]\n"
               "  SOURCE_ASSETS  the assets/ folder of the source tree (library/, art/, sound/)\n"
               "  BUILT_ASSETS   the built asset folder, where sounds may also be\n"
               "  DIR            a folder of sound sources named like the sounds (tools/sound/scores)\n"
               "  LIST           a list of what the game asks for (tools/art-check/required.txt)\n"
               "  TABLE          hidden-object pictures whose camouflage is measured (tools/art-check/pictures.txt);\n"
               "                 with --aim, whose creatures a child's taps are aimed at (AimModel.hpp)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets, built, pictures, aim, rsvg = "rsvg-convert";
  std::vector<std::string> required, soundSources;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    if (arg == "--assets") assets = argv[++i];
    else if (arg == "--built") built = argv[++i];
    else if (arg == "--required") required.push_back(argv[++i]);
    else if (arg == "--sound-sources") soundSources.push_back(argv[++i]);
    else if (arg == "--pictures") pictures = argv[++i];
    else if (arg == "--rsvg") rsvg = argv[++i];
    else if (arg == "--aim") aim = argv[++i];
    else return usage();
  }
  if (assets.empty()) return usage();

  rt::LibraryCheck check(assets, built);
  for (const std::string& list : required) check.addRequired(list);
  for (const std::string& folder : soundSources) check.addSoundSources(folder);
  std::vector<std::string> problems = check.run();
  if (!pictures.empty()) {
    Camouflage camouflage(assets + "/art", rsvg);
    Findability findability;
    camouflage.measure(pictures, [&findability](const Camouflage::Rasters& r) { findability.add(r); });
    std::printf("%s%s", camouflage.table().c_str(), findability.table().c_str());
    for (const std::string& p : camouflage.problems()) problems.push_back(p);
    for (const std::string& p : findability.problems()) problems.push_back(p);
  }
  if (!aim.empty()) {
    AimModel model(assets + "/art", assets + "/library", built, rsvg);
    model.measure(aim);
    std::printf("%s", model.table().c_str());
    for (const std::string& p : model.problems()) problems.push_back(p);
  }
  for (const std::string& p : problems) std::printf("%s\n", p.c_str());
  std::printf("art-check: %d symbols, %zu problem%s\n", check.symbolCount(), problems.size(),
              problems.size() == 1 ? "" : "s");
  return problems.empty() ? 0 : 1;
}
