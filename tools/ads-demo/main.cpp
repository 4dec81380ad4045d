// ads_demo: serves an example house-ads list ("zovAD.xml") and its pictures on 127.0.0.1, and prints the
// click reports it gets, so that the game's banner can be seen without the maker's server:
//
//   ads_demo [--port N] [--pictures DIR] [--slow MS]
//   durar --ads-url http://127.0.0.1:N/zovAD.xml
//
// --port 0 takes any free port; the first line printed is always "serving http://127.0.0.1:N/zovAD.xml".
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Ad {
  std::string picture;  // file name under the pictures folder, without ".png"
  std::string androidLink, iosLink;
  std::string tag;
};

const std::vector<Ad>& ads() {
  static const std::vector<Ad> list = {
      {"glenmoor", ADS_DEMO_GLENMOOR_LINK, "https://durar.example.org/apps/glenmoor", "Glenmoor"},
      {"pirrup", ADS_DEMO_PIRRUP_LINK, "https://durar.example.org/apps/pirrup", "Pirrup"},
      {"wendal", ADS_DEMO_WENDAL_LINK, "https://durar.example.org/apps/wendal", "Wendal"},
  };
  return list;
}

std::string xmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

std::string listFor(const std::string& origin) {
  const auto& list = ads();
  std::ostringstream xml;
  xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<zovAD>\n  <count>" << list.size()
      << "</count>\n  <network>Networking</network>\n  <listImg>\n";
  for (std::size_t k = 0; k < list.size(); ++k)
    xml << "    <img" << k << ">" << origin << "/pictures/" << list[k].picture << ".png</img" << k << ">\n";
  xml << "  </listImg>\n  <listUrl>\n";
  // Links 0 to 5 are Android's, 6 to 11 iOS's.
  for (std::size_t k = 0; k < list.size(); ++k)
    xml << "    <url" << k << ">" << xmlEscaped(list[k].androidLink) << "</url" << k << ">\n";
  for (std::size_t k = 0; k < list.size(); ++k)
    xml << "    <url" << k + 6 << ">" << xmlEscaped(list[k].iosLink) << "</url" << k + 6 << ">\n";
  xml << "  </listUrl>\n  <listSql>\n";
  for (std::size_t k = 0; k < list.size(); ++k)
    xml << "    <sql" << k << ">" << xmlEscaped(list[k].tag) << "</sql" << k << ">\n";
  xml << "  </listSql>\n</zovAD>\n";
  return xml.str();
}

constexpr const char* USAGE = "usage: ads_demo [--port N] [--pictures DIR] [--slow MS]\n";

int usage(const std::string& message) {
  std::cerr << "ads_demo: " << message << "\n" << USAGE;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8765;
  int slowMs = 0;
  std::filesystem::path pictures = ADS_DEMO_PICTURES;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    try {
      if (a == "--port" && hasValue) port = std::stoi(args[++i]);
      else if (a == "--pictures" && hasValue) pictures = args[++i];
      else if (a == "--slow" && hasValue) slowMs = std::stoi(args[++i]);
      else if (a == "--help") return std::cout << USAGE, 0;
      else return usage("unknown argument " + a);
    } catch (const std::exception&) {
      return usage("not a number after " + a);
    }
  }
  if (port < 0 || port > 65535 || slowMs < 0) return usage("the port is 0 to 65535 and --slow is not negative");
  for (const Ad& ad : ads()) {
    if (!std::filesystem::exists(pictures / (ad.picture + ".png")))
      std::cerr << "ads_demo: missing picture " << (pictures / (ad.picture + ".png")).string()
                << " (build the ads_demo target)\n";
  }

  httplib::Server server;
  std::string origin;
  auto pause = [slowMs] {
    if (slowMs) std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
  };
  server.Get("/zovAD.xml", [&](const httplib::Request&, httplib::Response& res) {
    pause();
    res.set_content(listFor(origin), "text/xml");
  });
  server.Get(R"(/pictures/([a-z]+)\.png)", [&](const httplib::Request& req, httplib::Response& res) {
    pause();
    std::ifstream in(pictures / (req.matches[1].str() + ".png"), std::ios::binary);
    if (!in) {
      res.status = 404;
      return;
    }
    res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "image/png");
  });
  server.Post("/Connections/TaloAD.php", [](const httplib::Request& req, httplib::Response& res) {
    std::cout << "click reported: button_name=" << req.get_param_value("button_name") << std::endl;
    res.set_content("ok=1", "application/x-www-form-urlencoded");
  });
  server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
    std::cout << req.method << " " << req.path << " " << res.status << std::endl;
  });

  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "ads_demo: cannot listen on 127.0.0.1 (is the port in use? try --port 0)\n";
    return 1;
  }
  origin = "http://127.0.0.1:" + std::to_string(port);
  std::cout << "serving " << origin << "/zovAD.xml" << std::endl;
  std::cout << "run the game with: durar --ads-url " << origin << "/zovAD.xml" << std::endl;
  return server.listen_after_bind() ? 0 : 1;
}
