#pragma once
#include <curl/curl.h>

namespace rt {

/// libcurl, opened when the first transfer is set up rather than when the program starts: with the
/// libraries it pulls in (TLS, IDN, compression, LDAP, SSH) it costs about 5 ms of loading, and the game's
/// first request comes long after its first frame.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_multi_strerror) multi_strerror = nullptr;

  /// The library, opened and initialised once (it stays open); null when it or one of these functions is
  /// missing, which is logged once.
  static const CurlLibrary* get();
};

}  // namespace rt
