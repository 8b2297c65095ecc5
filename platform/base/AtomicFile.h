#pragma once
// Replacing a file so that a reader, or the next run after the process ends, sees the old file
// or the new one, never a torn one: the bytes go to a temporary file beside the target, which
// then is renamed over it.
// Thread-safety: stateless; writers of one path must not race each other.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// kAtomic: as above. kDurable: that holds after a power loss as well (the file and its folder are
// synced, a millisecond or more each).
enum class FileDurability { kAtomic, kDurable };

// A new temporary file beside `path` with permission bits `mode` holding `bytes` (synced when
// kDurable): its path, or nullopt with *error set (when error is not null).
std::optional<std::string> writeTemporaryFile(const std::string& path, std::string_view bytes,
                                              unsigned mode, FileDurability durability,
                                              std::string* error);

// Replaces `path` with `bytes`; false with *error set (when error is not null) if it cannot.
bool writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode,
                         FileDurability durability, std::string* error);

}  // namespace platform
