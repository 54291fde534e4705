/*
 * Loads the plug-in with dlopen. RTLD_NOW binds every symbol at load, so an unresolved dependency
 * fails in the constructor with dlerror's text.
 */
#include <dlfcn.h>

#include "PluginLoader.h"

PluginLoader::PluginLoader(const std::string& path) {
  FHandle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!FHandle) FError = ::dlerror();
}

PluginLoader::~PluginLoader() { Unload(); }

void* PluginLoader::Find(const char* name) const { return FHandle ? ::dlsym(FHandle, name) : nullptr; }

void* PluginLoader::FindOrdinal(int) const { return nullptr; }

void PluginLoader::Unload() {
  if (FHandle) ::dlclose(FHandle);
  FHandle = nullptr;
}
