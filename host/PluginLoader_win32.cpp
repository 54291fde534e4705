/*
 * Loads the plug-in with LoadLibraryA, keeping GetLastError's code on failure. Unload clears the
 * handle, so the destructor's second call does nothing.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "PluginLoader.h"

PluginLoader::PluginLoader(const std::string& path) {
  FHandle = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
  if (!FHandle) FError = "LoadLibrary failed with error " + std::to_string(GetLastError());
}

PluginLoader::~PluginLoader() { Unload(); }

void* PluginLoader::Find(const char* name) const {
  return FHandle ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(FHandle), name)) : nullptr;
}

void* PluginLoader::FindOrdinal(int ordinal) const {
  if (!FHandle) return nullptr;
  // An integer cast to LPCSTR with its high bits zero makes GetProcAddress look the export up by
  // ordinal.
  return reinterpret_cast<void*>(
      GetProcAddress(static_cast<HMODULE>(FHandle), reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(ordinal))));
}

void PluginLoader::Unload() {
  if (FHandle) FreeLibrary(static_cast<HMODULE>(FHandle));
  FHandle = nullptr;
}
