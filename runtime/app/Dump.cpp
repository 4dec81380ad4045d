#include "runtime/app/Dump.hpp"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "runtime/app/App.hpp"

namespace rt {

const std::vector<std::pair<std::string, nlohmann::json>>& standardDumpSections() {
  static const std::vector<std::pair<std::string, nlohmann::json>> sections = {
      {"state", nlohmann::json::object()},     {"store", nlohmann::json::object()},
      {"sound", nlohmann::json::object()},     {"analytics", nlohmann::json::array()},
      {"urls", nlohmann::json::array()},       {"http", nlohmann::json::array()},
  };
  return sections;
}

namespace {

/// A described display object with its fields in reading order (what it is, where, how it looks, then its
/// children), whatever order describe() wrote them in.
nlohmann::ordered_json readable(const nlohmann::json& node) {
  static const char* const order[] = {"class", "symbol", "name", "x", "y", "scaleX", "scaleY", "rotation",
                                      "alpha", "visible", "mouseEnabled", "mouseChildren", "bounds",
                                      "currentFrame", "currentLabel", "totalFrames", "text"};
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const char* key : order)
    if (auto it = node.find(key); it != node.end()) out[key] = nlohmann::ordered_json(*it);
  if (auto b = node.find("bounds"); b != node.end() && b->is_object()) {
    nlohmann::ordered_json box = nlohmann::ordered_json::object();
    for (const char* key : {"x", "y", "width", "height"})
      if (b->contains(key)) box[key] = nlohmann::ordered_json((*b)[key]);
    out["bounds"] = std::move(box);
  }
  for (const auto& [key, value] : node.items())
    if (key != "children" && !out.contains(key)) out[key] = nlohmann::ordered_json(value);
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& kid : *kids) list.push_back(readable(kid));
    out["children"] = std::move(list);
  }
  return out;
}

}  // namespace

nlohmann::ordered_json makeDump(App& app) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // Frames of 1000/60 ms add up to values like 1000.0000000000001; a dump shows whole microseconds.
  out["time"] = std::round(app.clock().now() * 1000) / 1000;
  out["frame"] = app.clock().frame();
  nlohmann::json stage = nlohmann::json::object();
  app.stage().describe(stage);
  out["stage"] = readable(stage);

  nlohmann::json registered = app.dumpSections();
  for (const auto& [name, empty] : standardDumpSections()) {
    auto it = registered.find(name);
    out[name] = nlohmann::ordered_json(it != registered.end() ? *it : empty);
    if (it != registered.end()) registered.erase(it);
  }
  for (auto& [name, value] : registered.items()) out[name] = nlohmann::ordered_json(value);
  return out;
}

std::optional<std::string> writeDump(App& app, const std::string& path) {
  // A name or text that is not valid UTF-8 is written with replacement characters rather than failing.
  std::string text = makeDump(app).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return "cannot write " + path + ": " + std::strerror(errno);
  file << text;
  file.close();
  if (!file) return "cannot write " + path + ": " + std::strerror(errno);
  return std::nullopt;
}

}  // namespace rt
