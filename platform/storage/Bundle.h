#pragma once
// An application or resource bundle: a folder with an Info.plist and resources at its top
// (the phone's flat layout, so the resource path is the bundle path).
//
// Contract:
// - A Bundle is an immutable snapshot: Info.plist (XML or binary) is read when the Bundle is
//   made. A missing Info.plist gives an empty information dictionary; a damaged one gives an
//   empty dictionary and one log line.
// - main() is the folder holding the running executable unless a test set another path; a
//   reference from main() stays valid for the process, later calls may return another bundle.
// Thread-safety: all members are safe to call from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace platform {

class Bundle {
 public:
  static Bundle& main();
  // Makes the bundle at `path` the main bundle (read afresh, so a rewritten Info.plist shows).
  static void setMainPathForTesting(std::string path);
  // The bundle at `path`; nullopt when there is no such folder.
  static std::optional<Bundle> atPath(std::string path);

  const std::string& path() const { return path_; }
  std::string resourcePath() const { return path_; }
  // "<path>/<name>.<type>" (just "<name>" when `type` is empty) when that file or folder
  // exists. Names that would leave the bundle (absolute, or with a ".." component) find nothing.
  std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;

  // The Info.plist value under `key`; absent when missing.
  Value infoValue(std::string_view key) const;
  Dictionary infoDictionary() const { return info_; }
  // CFBundleIdentifier, "" when missing.
  std::string bundleIdentifier() const;
  // The "%@" text of a bundle, the path in angle brackets: "NSBundle </apps/Game.app> (loaded)".
  std::string description() const;

 private:
  explicit Bundle(std::string path);

  std::string path_;
  Dictionary info_;
};

}  // namespace platform
