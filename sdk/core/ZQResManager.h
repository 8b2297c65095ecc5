#pragma once
// Finds the SDK's resource bundles inside the application bundle, and images in the resource
// bundle "ZQResource.bundle" (folder "image").
//
// Contract: names are resource names inside the main bundle; a name that would leave it finds
// nothing. Missing bundles give none (nullopt, absent or "").
// Thread-safety: stateless; callable from any thread.

#include <optional>
#include <string>

#include "platform/base/Value.h"
#include "platform/storage/Bundle.h"

class ZQResManager {
 public:
  ZQResManager() = delete;

  // The bundle "<name>.bundle" of the main bundle; nullopt when there is none.
  static std::optional<platform::Bundle> getBundle(const std::string& name);
  // That bundle's resource path as text; absent when the name is empty or the bundle missing.
  static platform::Value getBundlePath(const std::string& name);
  // "<ZQResource resource path>/image/<name>"; "" when the resource bundle is missing.
  static std::string imageInSourceBundlePath(const std::string& name);
};
