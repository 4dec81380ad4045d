#include "game/lib/ad/TaloADList.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

#include "runtime/app/Log.hpp"

namespace durar {

namespace {

// Character references and the five predefined entities only; DOCTYPE, comments and processing instructions
// are skipped, so nothing the document declares is ever expanded. CDATA sections are text, as a list may wrap
// its links in them.
constexpr unsigned PARSE_FLAGS = pugi::parse_minimal | pugi::parse_escapes | pugi::parse_eol | pugi::parse_cdata;

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string field(const pugi::xml_node& root, const char* group, const std::string& name) {
  return std::string(trimmed(root.child(group).child(name.c_str()).text().get()));
}

bool isWebAddress(std::string_view url) {
  std::string head(url.substr(0, 8));
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  bool scheme = head.starts_with("http://") || head.starts_with("https://");
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
  return scheme && clean && url.size() > (head.starts_with("https") ? 8u : 7u);
}

void reject(const std::string& why) { rt::logLine("house ads: the list is not used: " + why); }

void skip(int k, const std::string& why) {
  rt::logLine("house ads: advertisement " + std::to_string(k) + " is left out: " + why);
}

}  // namespace

std::optional<int> TaloADList::parseCount(std::string_view text) {
  text = trimmed(text);
  // Leading zeros are allowed ("03"); what is left is one digit from 1 to 6.
  const auto first = text.find_first_not_of('0');
  if (first == std::string_view::npos) return std::nullopt;
  text.remove_prefix(first);
  if (text.size() != 1 || text[0] < '1' || text[0] > '6') return std::nullopt;
  return text[0] - '0';
}

std::optional<TaloADList> TaloADList::read(std::string_view document, int linkColumn, const TaloADLimits& limits) {
  if (document.size() > limits.listBytes) {
    reject("it is larger than " + std::to_string(limits.listBytes) + " bytes");
    return std::nullopt;
  }
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(document.data(), document.size(), PARSE_FLAGS, pugi::encoding_utf8);
  if (!parsed) {
    reject(std::string("it is not well-formed XML (") + parsed.description() + " at byte " +
           std::to_string(parsed.offset) + ")");
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (!root) {
    reject("it has no root element");
    return std::nullopt;
  }
  std::string countText(root.child("count").text().get());
  std::optional<int> count = parseCount(countText);
  if (!count) {
    reject("its count \"" + countText.substr(0, 32) + "\" is not a whole number from 1 to 6");
    return std::nullopt;
  }

  TaloADList list;
  list.count = *count;
  list.networking = std::string_view(root.child("network").text().get()) == "Networking";
  for (int k = 0; k < list.count; ++k) {
    Ad ad;
    ad.index = k;
    ad.img = field(root, "listImg", "img" + std::to_string(k));
    ad.link = field(root, "listUrl", "url" + std::to_string(k + linkColumn));
    ad.tag = field(root, "listSql", "sql" + std::to_string(k));
    if (ad.img.size() > limits.addressBytes || ad.link.size() > limits.addressBytes) {
      skip(k, "an address is longer than " + std::to_string(limits.addressBytes) + " bytes");
    } else if (ad.tag.size() > limits.tagBytes) {
      skip(k, "its report tag is longer than " + std::to_string(limits.tagBytes) + " bytes");
    } else if (!isWebAddress(ad.img)) {
      skip(k, "its picture address \"" + ad.img.substr(0, 80) + "\" is not http or https");
    } else {
      list.ads.push_back(std::move(ad));
    }
  }
  return list;
}

}  // namespace durar
