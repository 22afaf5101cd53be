// Loads a shared library by path and finds its routines by name: dlopen on
// POSIX systems, LoadLibrary on Windows.
#ifndef TOLVANE_TESTS_LIBRARY_LOADER_H
#define TOLVANE_TESTS_LIBRARY_LOADER_H

#ifdef _WIN32
#include "windows_api.h"
#else
#include <dlfcn.h>
#endif

#include <string>

namespace library_loader {

#ifdef _WIN32
using Handle = HMODULE;

inline Handle load(const char* path) { return LoadLibraryA(path); }
inline bool unload(Handle library) { return FreeLibrary(library) != 0; }
inline std::string last_error() {
  return "Windows error " + std::to_string(GetLastError());
}
// The address of a routine, as the caller's function pointer type.
template <typename Function>
Function find(Handle library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
#else
using Handle = void*;

inline Handle load(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
inline bool unload(Handle library) { return dlclose(library) == 0; }
inline std::string last_error() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown dlopen error";
}
template <typename Function>
Function find(Handle library, const char* name) {
  return reinterpret_cast<Function>(dlsym(library, name));
}
#endif

}  // namespace library_loader

#endif
