#pragma once
#include <dlfcn.h>

#include <string>

namespace rt {

/// Binds `out` to the function `name` of a library opened with dlopen; a name the library lacks is added to
/// `missing` (comma-separated), so that one message can tell them all.
template <typename F>
bool bindSymbol(void* handle, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out) missing += std::string(missing.empty() ? "" : ", ") + name;
  return out != nullptr;
}

}  // namespace rt
