// Loads the plug-in library and finds its exports (LoadLibrary on Windows, dlopen elsewhere).
#pragma once

#include <string>

class PluginLoader {
 public:
  explicit PluginLoader(const std::string& path);
  ~PluginLoader();
  PluginLoader(const PluginLoader&) = delete;
  PluginLoader& operator=(const PluginLoader&) = delete;

  bool Loaded() const { return FHandle != nullptr; }
  const std::string& Error() const { return FError; }
  void* Find(const char* name) const;
  // An export by its ordinal (Windows only; elsewhere there are no ordinals and this is null).
  void* FindOrdinal(int ordinal) const;
  // Unloads now (the library's shutdown runs); Find answers nothing afterwards.
  void Unload();

 private:
  void* FHandle = nullptr;
  std::string FError;
};
