/*
 * Loads libcurl at run time, fills a table of its functions and initialises it. The first get()
 * runs open() and keeps the resulting pointer in a static, null included, so after a failure later
 * calls return null without another attempt or log line. A table is handed out only when every
 * function was found and global_init succeeded.
 */
#include "runtime/net/CurlLibrary.hpp"

#include <dlfcn.h>

#include <string>

#include "runtime/app/BindSymbol.hpp"
#include "runtime/app/Log.hpp"

namespace rt {

namespace {

const CurlLibrary* open() {
  // The soname the build's headers belong to (libcurl 7 and 8 both keep it).
  void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    logOnce("curl-open", std::string("network: cannot open libcurl (") + (why ? why : "unknown") +
                             "); nothing is downloaded");
    return nullptr;
  }
  // Static because get() hands out its address for the rest of the program.
  static CurlLibrary lib;
  std::string missing;
  bindSymbol(handle, "curl_global_init", lib.global_init, missing);
  bindSymbol(handle, "curl_easy_init", lib.easy_init, missing);
  bindSymbol(handle, "curl_easy_setopt", lib.easy_setopt, missing);
  bindSymbol(handle, "curl_easy_getinfo", lib.easy_getinfo, missing);
  bindSymbol(handle, "curl_easy_cleanup", lib.easy_cleanup, missing);
  bindSymbol(handle, "curl_easy_strerror", lib.easy_strerror, missing);
  bindSymbol(handle, "curl_multi_init", lib.multi_init, missing);
  bindSymbol(handle, "curl_multi_add_handle", lib.multi_add_handle, missing);
  bindSymbol(handle, "curl_multi_remove_handle", lib.multi_remove_handle, missing);
  bindSymbol(handle, "curl_multi_perform", lib.multi_perform, missing);
  bindSymbol(handle, "curl_multi_info_read", lib.multi_info_read, missing);
  bindSymbol(handle, "curl_multi_cleanup", lib.multi_cleanup, missing);
  bindSymbol(handle, "curl_multi_strerror", lib.multi_strerror, missing);
  if (!missing.empty()) {
    logOnce("curl-open", "network: libcurl lacks " + missing + "; nothing is downloaded");
    return nullptr;
  }
  // libcurl must be initialised before its other handles are made. It runs through the table, so
  // it has to come after the check that all functions were bound. easy_strerror only looks up a
  // text, so it can be used although the start failed.
  if (CURLcode rc = lib.global_init(CURL_GLOBAL_DEFAULT); rc != CURLE_OK) {
    logOnce("curl-open", std::string("network: libcurl does not start (") + lib.easy_strerror(rc) +
                             "); nothing is downloaded");
    return nullptr;
  }
  return &lib;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
  static const CurlLibrary* lib = open();
  return lib;
}

}  // namespace rt
