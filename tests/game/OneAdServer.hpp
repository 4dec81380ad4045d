#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>

#include "runtime/display/BitmapData.hpp"
#include "runtime/render/Renderer.hpp"
#include "tests/support/Executable.hpp"
#include "tests/support/LoopbackServer.hpp"

namespace durar::test {

/// A house-ads list of one plain cream picture, served on 127.0.0.1, so that a banner shows in a run of the
/// game; `screen` is the list's screen entry (<sql0>).
inline void serveOneAd(rt::test::LoopbackServer& ads, const std::filesystem::path& folder, const std::string& screen) {
  rt::BitmapData picture(560, 120);
  SDL_FillRect(picture.surface(), nullptr, 0xFFFFF3D6u);
  rt::savePng(picture, (folder / "ad.png").string());
  const std::string png = rt::test::readFile((folder / "ad.png").string());
  ads.server.Get("/ad0.png", [png](const httplib::Request&, httplib::Response& res) {
    res.set_content(png, "image/png");
  });
  ads.server.Get("/zovAD.xml", [&ads, screen](const httplib::Request&, httplib::Response& res) {
    res.set_content("<zovAD><count>1</count><network>Networking</network><listImg><img0>" + ads.url("/ad0.png") +
                        "</img0></listImg><listUrl><url0>https://durar.example.org/</url0></listUrl>"
                        "<listSql><sql0>" + screen + "</sql0></listSql></zovAD>",
                    "text/xml");
  });
  ads.start();
}

}  // namespace durar::test
