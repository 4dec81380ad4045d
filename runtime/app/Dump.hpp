#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace rt {

class App;

/// The sections every dump has, in order, with the empty value each shows until a module registers it
/// through App::addDumpSection: "state", "store", "sound" (objects), "analytics", "urls", "http" (lists).
const std::vector<std::pair<std::string, nlohmann::json>>& standardDumpSections();

/// The app as the headless driver's `dump` writes it: "time" (virtual ms), "frame", "stage" (the display
/// tree), the standard sections, then any other registered section by name.
nlohmann::ordered_json makeDump(App& app);

/// Writes makeDump() as pretty-printed JSON; the reason when the file cannot be written.
std::optional<std::string> writeDump(App& app, const std::string& path);

}  // namespace rt
