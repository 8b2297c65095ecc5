/*
 * Each lookup builds on the one above it: bundle, then its resource path, then an image path
 * inside it.
 */
#include "sdk/core/ZQResManager.h"

#include "platform/base/Format.h"

std::optional<platform::Bundle> ZQResManager::getBundle(const std::string& name) {
  std::optional<std::string> path = platform::Bundle::main().pathForResource(name, "bundle");
  if (!path) return std::nullopt;
  return platform::Bundle::atPath(*path);
}

platform::Value ZQResManager::getBundlePath(const std::string& name) {
  if (name.empty()) return {};
  std::optional<platform::Bundle> bundle = getBundle(name);
  if (!bundle) return {};
  return bundle->resourcePath();
}

std::string ZQResManager::imageInSourceBundlePath(const std::string& name) {
  const platform::Value bundlePath = getBundlePath("ZQResource");
  if (!bundlePath.isText()) return "";
  // The path is only composed; a name with no image still gives a non-empty text.
  return *bundlePath.text() + "/" + platform::format("image/%@", name);
}
