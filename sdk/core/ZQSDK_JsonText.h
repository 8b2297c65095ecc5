#pragma once
// The JSON text forms shared by the SDK's tools and the bridge's own tool class, so that both
// write and read game-facing JSON the same way; each caller keeps its own guards and log lines.
// Thread-safety: stateless; callable from any thread.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class ZQSDK_JsonText {
 public:
  ZQSDK_JsonText() = delete;

  // The platform's pretty form (two blanks per level, " : ") with every line feed removed, so the
  // indentation blanks stay: {"a": 1} gives "{  \"a\" : 1}". nullopt, with the writer's reason in
  // `error`, for a dictionary JSON cannot hold.
  static std::optional<std::string> singleLine(const platform::Dictionary& dictionary,
                                               std::string* error);

  // The parsed object or list; an empty dictionary for text that is not JSON or whose top level
  // is a bare scalar (the platform parser's default options accept containers only).
  static platform::Value parseContainer(std::string_view text);
};
