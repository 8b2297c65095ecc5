/*
 * Converts between Value and libplist trees, and between those trees and bytes or files. Reading
 * detects the format, lets libplist parse the bytes and turns the nodes into Values with
 * fromPlist(); writing builds a tree with toPlist() and has libplist print it. Both conversions
 * recurse with a depth limit and give up at the first failure. The file functions add only input
 * and output around read() and write(), so the rules for values are the same for files and for
 * bytes.
 */
#include "platform/codec/PropertyList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <plist/plist.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/base/AtomicFile.h"
#include "platform/base/Utf8.h"
#include "platform/codec/BinaryPlistCheck.h"

namespace platform::plist {

namespace {

// Conversion recurses; documents deeper than this are refused rather than risking the stack.
constexpr int kMaxDepth = 512;
// Property-list dates count from 2001-01-01 00:00:00 UTC.
constexpr double kSecondsFrom1970To2001 = 978307200;

// Owns a tree that has no parent yet. Once a node is inside a container, the container frees it,
// which is why toPlist() releases items as it inserts them.
struct PlistDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// For memory that libplist allocates and leaves to the caller: dictionary iterators and the keys
// they return.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

void setError(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
}

// libplist takes C strings, so a text must also be free of NUL bytes.
bool checkText(const std::string& text, std::string* error) {
  if (!isValidUtf8(text)) {
    setError(error, "property list text is not valid UTF-8");
    return false;
  }
  // A text such as "a", NUL, "b" is valid UTF-8, but passed as a C string it would be stored as
  // just "a".
  if (text.find('\0') != std::string::npos) {
    setError(error, "property list text cannot hold a NUL byte");
    return false;
  }
  return true;
}

// Null means failure. The containers built so far are owned by PlistPtr on each level, so an early
// return frees the partial tree.
PlistPtr toPlist(const Value& value, int depth, std::string* error) {
  if (depth > kMaxDepth) {
    setError(error, "property list nesting is too deep");
    return nullptr;
  }
  switch (value.kind()) {
    case Value::Kind::kBoolean: return PlistPtr(plist_new_bool(*value.boolean() ? 1 : 0));
    case Value::Kind::kInteger:
      // Signed integers travel in the unsigned node as two's complement, as libplist expects.
      return PlistPtr(plist_new_uint(static_cast<uint64_t>(*value.integer())));
    case Value::Kind::kFloating: return PlistPtr(plist_new_real(*value.floating()));
    // The kind is lost here: read() gives such a value back as text.
    case Value::Kind::kDecimal: return PlistPtr(plist_new_string(value.decimal()->toString().c_str()));
    case Value::Kind::kText:
      if (!checkText(*value.text(), error)) return nullptr;
      return PlistPtr(plist_new_string(value.text()->c_str()));
    case Value::Kind::kData: {
      const Data& data = *value.data();
      return PlistPtr(plist_new_data(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    case Value::Kind::kDate: {
      const double since2001 = value.date()->secondsSince1970 - kSecondsFrom1970To2001;
      // Rounding down, not towards zero, keeps the microseconds positive before 2001. For -1.5
      // seconds, whole is -2 and micros is 500000, and -2 + 0.5 is -1.5 again.
      const double whole = std::floor(since2001);
      // The range is tested while the value is still a double, because casting an infinite, NaN or
      // too large number to int32_t is undefined.
      if (!std::isfinite(since2001) || whole < std::numeric_limits<int32_t>::min() ||
          whole > std::numeric_limits<int32_t>::max()) {
        setError(error, "property list date is out of range");
        return nullptr;
      }
      const auto micros = static_cast<int32_t>(std::lround((since2001 - whole) * 1e6));
      return PlistPtr(plist_new_date(static_cast<int32_t>(whole), micros));
    }
    case Value::Kind::kArray: {
      PlistPtr array(plist_new_array());
      for (const Value& element : *value.array()) {
        PlistPtr item = toPlist(element, depth + 1, error);
        if (!item) return nullptr;
        // The array takes ownership, so release() is required; keeping the pointer would free the
        // item twice.
        plist_array_append_item(array.get(), item.release());
      }
      return array;
    }
    case Value::Kind::kDictionary: {
      PlistPtr dictionary(plist_new_dict());
      for (const auto& [key, member] : *value.dictionary()) {
        // Keys go through the same test as texts, since they too are passed as C strings.
        if (!checkText(key, error)) return nullptr;
        PlistPtr item = toPlist(member, depth + 1, error);
        if (!item) return nullptr;
        plist_dict_set_item(dictionary.get(), key.c_str(), item.release());
      }
      return dictionary;
    }
    case Value::Kind::kAbsent: setError(error, "property list cannot hold an absent value"); break;
    case Value::Kind::kNull: setError(error, "property list cannot hold null"); break;
    case Value::Kind::kUrl: setError(error, "property list cannot hold a URL"); break;
    case Value::Kind::kRecord:
      // The class name is put in the message to help find the offending value in a large tree.
      setError(error, "property list cannot hold a record (" + value.record()->className + ")");
      break;
  }
  return nullptr;
}

// `ok` must be true on entry and is only ever lowered. Children share it with their parent, so one
// failure deep in the tree unwinds all levels. `node` stays owned by the tree.
Value fromPlist(plist_t node, int depth, std::string* error, bool* ok) {
  if (depth > kMaxDepth) {
    setError(error, "property list nesting is too deep");
    *ok = false;
    return Value();
  }
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t b = 0;
      plist_get_bool_val(node, &b);
      return Value(b != 0);
    }
    case PLIST_UINT: {
      uint64_t u = 0;
      plist_get_uint_val(node, &u);
      // Reverses the cast in toPlist(). An unsigned number above the signed range therefore reads
      // as negative: 18446744073709551615 becomes -1.
      return Value(static_cast<long long>(u));
    }
    case PLIST_REAL: {
      double d = 0;
      plist_get_real_val(node, &d);
      return Value(d);
    }
    case PLIST_STRING: {
      // By pointer and length: the copying getter asserts on texts holding a NUL byte.
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      return Value(text ? std::string(text, length) : std::string());
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const auto* bytes = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(node, &length));
      // An empty data node may have no pointer, so null gives empty Data instead of a range built
      // on null.
      return Value(bytes ? Data(bytes, bytes + length) : Data());
    }
    case PLIST_DATE: {
      int32_t seconds = 0;
      int32_t micros = 0;
      plist_get_date_val(node, &seconds, &micros);
      // libplist splits the time since 2001 into whole seconds cut towards zero and the size of
      // the rest, so before 2001 the microseconds count backwards. (Within the last second
      // before 2001 the sign is lost to the split itself; such a date reads as after.)
      const double fraction = micros / 1e6;
      // With seconds -1 and micros 500000 the fraction is subtracted: 978307200 - 1 - 0.5 =
      // 978307198.5, which is 1.5 seconds before 2001.
      return Value(Date{kSecondsFrom1970To2001 + seconds + (seconds < 0 ? -fraction : fraction)});
    }
    case PLIST_UID: {
      // Keyed-archiver references, shown the way XML spells them.
      uint64_t uid = 0;
      plist_get_uid_val(node, &uid);
      // Writing this value again gives an ordinary dictionary node, not a UID.
      return Value(Dictionary{{"CF$UID", Value(static_cast<long long>(uid))}});
    }
    case PLIST_ARRAY: {
      Array array;
      const uint32_t size = plist_array_get_size(node);
      array.reserve(size);
      for (uint32_t i = 0; i < size; ++i) {
        array.push_back(fromPlist(plist_array_get_item(node, i), depth + 1, error, ok));
        // Tested after each child, so that a failed conversion never leaves a gap in a returned
        // array.
        if (!*ok) return Value();
      }
      return Value(std::move(array));
    }
    case PLIST_DICT: {
      Dictionary dictionary;
      plist_dict_iter iter = nullptr;
      plist_dict_new_iter(node, &iter);
      // Owned from here on, so the early return inside the loop frees the iterator too.
      std::unique_ptr<void, FreeDeleter> iterOwner(iter);
      while (true) {
        char* rawKey = nullptr;
        plist_t member = nullptr;
        // The key is a fresh copy to be freed on each pass, while the member still belongs to the
        // dictionary. A null member marks the end.
        plist_dict_next_item(node, iter, &rawKey, &member);
        std::unique_ptr<char, FreeDeleter> key(rawKey);
        if (!member) break;
        Value converted = fromPlist(member, depth + 1, error, ok);
        if (!*ok) return Value();
        dictionary.set(key ? key.get() : "", std::move(converted));
      }
      return Value(std::move(dictionary));
    }
    default: break;
  }
  setError(error, "property list holds an unsupported node");
  *ok = false;
  return Value();
}

}  // namespace

// Returns absent on failure; no successful read gives absent, so callers can test the value
// itself.
Value read(const Data& bytes, std::string* error) {
  if (bytes.empty()) {
    setError(error, "property list is empty");
    return Value();
  }
  // The cast below would otherwise cut the length to 32 bits.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
    setError(error, "property list is too large");
    return Value();
  }
  const auto* text = reinterpret_cast<const char*>(bytes.data());
  const auto length = static_cast<uint32_t>(bytes.size());
  plist_t root = nullptr;
  const bool binary = plist_is_binary(text, length) != 0;
  if (binary) {
    // Runs before libplist sees the bytes. XML has no such step and goes straight to its parser.
    if (!binaryPlistIsSafeToParse(bytes.data(), bytes.size())) {
      setError(error, "damaged binary property list");
      return Value();
    }
    plist_from_bin(text, length, &root);
  } else {
    plist_from_xml(text, length, &root);
  }
  PlistPtr owner(root);
  if (!root) {
    setError(error, binary ? "damaged binary property list" : "not a property list");
    return Value();
  }
  bool ok = true;
  Value value = fromPlist(root, 0, error, &ok);
  return ok ? value : Value();
}

// Loads the whole file into memory and passes it to read(), so an empty file fails there as an
// empty property list.
Value readFile(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    setError(error, "cannot open " + path + ": " + std::strerror(errno));
    return Value();
  }
  Data bytes;
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt the call before any byte is read; this is no error, and the read is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The message is built before close(), which may change errno.
      setError(error, "cannot read " + path + ": " + std::strerror(errno));
      ::close(fd);
      return Value();
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return read(bytes, error);
}

// nullopt comes from a value that toPlist() refuses or from libplist giving no buffer; `error` is
// set in both cases.
std::optional<Data> write(const Value& value, Format format, std::string* error) {
  PlistPtr root = toPlist(value, 0, error);
  if (!root) return std::nullopt;
  char* raw = nullptr;
  uint32_t length = 0;
  if (format == Format::kXml) {
    plist_to_xml(root.get(), &raw, &length);
  } else {
    plist_to_bin(root.get(), &raw, &length);
  }
  if (!raw) {
    setError(error, "property list could not be written");
    return std::nullopt;
  }
  // Copies first, because the buffer must go back to libplist through the release function of the
  // same format.
  Data bytes(reinterpret_cast<uint8_t*>(raw), reinterpret_cast<uint8_t*>(raw) + length);
  if (format == Format::kXml) {
    plist_to_xml_free(raw);
  } else {
    plist_to_bin_free(raw);
  }
  return bytes;
}

bool writeFile(const std::string& path, const Value& value, Format format, std::string* error,
               unsigned mode, Durability durability) {
  // The value is converted before the path is touched, so one that cannot be written leaves an
  // existing file as it was.
  const std::optional<Data> bytes = write(value, format, error);
  if (!bytes) return false;

  return writeFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), mode,
      durability, error);
}

}  // namespace platform::plist
