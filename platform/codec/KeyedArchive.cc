/*
 * Turns a Value tree into a libplist tree of tagged arrays and back. encode() puts the nodes built
 * by encodeNode() under a dictionary with a marker and a version, and libplist writes that as a
 * binary property list. decode() tests size, format and structure before libplist parses the
 * bytes, then the marker and version, and then walks the tree with a Decoder. The first failure is
 * latched in the Decoder, ends the walk and makes the result absent.
 */
#include "platform/codec/KeyedArchive.h"

#include <plist/plist.h>

#include <limits>
#include <memory>

#include "platform/codec/BinaryPlistCheck.h"

namespace platform::archive {

namespace {

// Layout: {"$archiver": kArchiver, "$version": 1, "$top": node}. A node is an array whose first
// item is a one-letter kind tag, followed by the payload. Texts, keys and class names travel as
// data, so that any bytes survive; floating numbers and dates as reals, which the binary format
// stores bit for bit.
constexpr char kArchiver[] = "SarvendelKeyedArchive";
// decode() accepts this number alone, so changing it makes existing archives unreadable.
constexpr uint64_t kVersion = 1;
// Decoding recurses once per value level; deeper archives are refused.
constexpr int kMaxDepth = 512;

// Frees a whole tree through its root, so a node already appended to a parent must not get an
// owner of its own.
struct PlistDeleter {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

plist_t bytesNode(std::string_view bytes) { return plist_new_data(bytes.data(), bytes.size()); }

// Takes ownership of the payload nodes, since appending hands them to the new array. The tag must
// be one character, as the decoder refuses others. An integer 5 becomes ["i", 5].
plist_t tagged(const char* tag, std::initializer_list<plist_t> payload) {
  plist_t node = plist_new_array();
  plist_array_append_item(node, plist_new_string(tag));
  for (plist_t item : payload) plist_array_append_item(node, item);
  return node;
}

plist_t encodeNode(const Value& value);

// Flattens members into alternating keys and nodes, in iteration order: {a: 1, b: null} becomes
// the four items a, ["i", 1], b, ["n"]. Decoder::fields() reads the same pairs, so the two must
// change together.
plist_t encodeFields(const Dictionary& dictionary) {
  plist_t fields = plist_new_array();
  for (const auto& [key, member] : dictionary) {
    plist_array_append_item(fields, bytesNode(key));
    plist_array_append_item(fields, encodeNode(member));
  }
  return fields;
}

// Recurses through arrays, dictionaries and records. A new kind needs a tag here and a matching
// case in Decoder::node(), otherwise it falls out of the switch and is stored as absent.
plist_t encodeNode(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kAbsent: return tagged("-", {});
    case Value::Kind::kNull: return tagged("n", {});
    case Value::Kind::kBoolean: return tagged("b", {plist_new_bool(*value.boolean() ? 1 : 0)});
    case Value::Kind::kInteger:
      // The cast keeps the 64 bits: -1 travels as 18446744073709551615, and the cast back in
      // Decoder::node() gives -1 again.
      return tagged("i", {plist_new_uint(static_cast<uint64_t>(*value.integer()))});
    case Value::Kind::kFloating: return tagged("f", {plist_new_real(*value.floating())});
    case Value::Kind::kDecimal: return tagged("m", {bytesNode(value.decimal()->toString())});
    case Value::Kind::kText: return tagged("s", {bytesNode(*value.text())});
    case Value::Kind::kData: {
      const Data& data = *value.data();
      return tagged("x", {plist_new_data(reinterpret_cast<const char*>(data.data()), data.size())});
    }
    case Value::Kind::kDate: return tagged("t", {plist_new_real(value.date()->secondsSince1970)});
    case Value::Kind::kUrl: return tagged("u", {bytesNode(value.url()->text)});
    case Value::Kind::kArray: {
      plist_t elements = plist_new_array();
      for (const Value& element : *value.array()) plist_array_append_item(elements, encodeNode(element));
      return tagged("a", {elements});
    }
    case Value::Kind::kDictionary: return tagged("d", {encodeFields(*value.dictionary())});
    case Value::Kind::kRecord: {
      const Record& record = *value.record();
      return tagged("r", {bytesNode(record.className), encodeFields(record.fields)});
    }
  }
  return tagged("-", {});
}

// Reads one archive. failed_ is never reset, so another archive needs another Decoder. Absent is
// also a legal result, so callers must ask failed() instead of judging by the returned Value.
class Decoder {
 public:
  explicit Decoder(std::string* error) : error_(error) {}

  bool failed() const { return failed_; }

  // Keeps the first reason, the one nearest the damage; later calls leave the text alone.
  // Returning absent lets a failing branch return this call directly.
  Value fail(std::string reason) {
    if (!failed_ && error_) *error_ = "damaged keyed archive: " + reason;
    failed_ = true;
    return Value();
  }

  // The top node has depth 0 and each container level adds one, so depth 512 is still read and 513
  // is refused. `item` stays owned by its tree.
  Value node(plist_t item, int depth) {
    if (depth > kMaxDepth) return fail("nesting is too deep");
    if (plist_get_node_type(item) != PLIST_ARRAY || plist_array_get_size(item) == 0) {
      return fail("a node is not a tagged array");
    }
    std::string tag;
    // Refusing an empty or longer tag here is what lets the switch look at tag[0] alone.
    if (!text(plist_array_get_item(item, 0), &tag) || tag.size() != 1) return fail("a node has no tag");
    const uint32_t size = plist_array_get_size(item);
    // Gives the wanted item if exactly `expected` items follow the tag and the item has the right
    // type, otherwise null. `index` counts from the item after the tag: payload(2, PLIST_ARRAY, 1)
    // needs a node of three items and returns item 2.
    auto payload = [&](uint32_t expected, plist_type type, uint32_t index) -> plist_t {
      if (size != expected + 1) return nullptr;
      plist_t p = plist_array_get_item(item, index + 1);
      return plist_get_node_type(p) == type ? p : nullptr;
    };
    switch (tag[0]) {
      case '-':
        // A break in this switch leads to the wrong-payload error below it, here for a node that
        // carries more than its tag.
        if (size != 1) break;
        return Value();
      case 'n':
        if (size != 1) break;
        return Value::null();
      case 'b':
        if (plist_t p = payload(1, PLIST_BOOLEAN, 0)) {
          uint8_t b = 0;
          plist_get_bool_val(p, &b);
          return Value(b != 0);
        }
        break;
      case 'i':
        if (plist_t p = payload(1, PLIST_UINT, 0)) {
          uint64_t u = 0;
          plist_get_uint_val(p, &u);
          return Value(static_cast<long long>(u));
        }
        break;
      case 'f':
      case 't':
        if (plist_t p = payload(1, PLIST_REAL, 0)) {
          double d = 0;
          plist_get_real_val(p, &d);
          // Floating numbers and dates share the real node type, so the tag alone tells them
          // apart.
          return tag[0] == 'f' ? Value(d) : Value(Date{d});
        }
        break;
      case 'm':
      case 's':
      case 'u':
      case 'x':
        if (plist_t p = payload(1, PLIST_DATA, 0)) {
          std::string bytes = data(p);
          if (tag[0] == 's') return Value(std::move(bytes));
          if (tag[0] == 'u') return Value(Url{std::move(bytes)});
          if (tag[0] == 'x') return Value(Data(bytes.begin(), bytes.end()));
          // Any bytes pass as a data node, so a decimal needs this second test of its content.
          if (std::optional<Decimal> decimal = Decimal::parse(bytes)) return Value(*decimal);
          return fail("a decimal is not a number");
        }
        break;
      case 'a':
        if (plist_t p = payload(1, PLIST_ARRAY, 0)) {
          Array array;
          const uint32_t count = plist_array_get_size(p);
          array.reserve(count);
          // Stops at the first failure, so the rest of a damaged array is not walked.
          for (uint32_t i = 0; i < count && !failed_; ++i) {
            array.push_back(node(plist_array_get_item(p, i), depth + 1));
          }
          return failed_ ? Value() : Value(std::move(array));
        }
        break;
      case 'd':
        if (plist_t p = payload(1, PLIST_ARRAY, 0)) {
          Dictionary dictionary;
          if (!fields(p, depth, &dictionary)) return Value();
          return Value(std::move(dictionary));
        }
        break;
      case 'r':
        // payload() tests the type of one item only, so the class name in item 1 is tested here
        // and the field list in item 2 by the call.
        if (size == 3 && plist_get_node_type(plist_array_get_item(item, 1)) == PLIST_DATA) {
          if (plist_t p = payload(2, PLIST_ARRAY, 1)) {
            Record record{data(plist_array_get_item(item, 1)), {}};
            if (!fields(p, depth, &record.fields)) return Value();
            return Value(std::move(record));
          }
        }
        break;
      default: return fail("unknown tag '" + tag + "'");
    }
    return fail("a '" + tag + "' node has the wrong payload");
  }

  static bool text(plist_t item, std::string* out) {
    // By pointer and length: the copying getter asserts on texts holding a NUL byte.
    uint64_t length = 0;
    // The pointer is null when the node is missing or not a string, so decode() can pass a
    // dictionary lookup straight in.
    const char* raw = plist_get_string_ptr(item, &length);
    if (!raw) return false;
    out->assign(raw, length);
    return true;
  }

 private:
  static std::string data(plist_t item) {
    uint64_t length = 0;
    const char* raw = plist_get_data_ptr(item, &length);
    return raw ? std::string(raw, length) : std::string();
  }

  // Reads the pairs written by encodeFields(). On false the failure is already recorded and `out`
  // may be partly filled, so callers must drop it.
  bool fields(plist_t list, int depth, Dictionary* out) {
    const uint32_t count = plist_array_get_size(list);
    // Needed before the loop: with three items, i = 2 would ask for a value at index 3, past the
    // end.
    if (count % 2 != 0) {
      fail("a field list has a key without a value");
      return false;
    }
    for (uint32_t i = 0; i < count; i += 2) {
      plist_t key = plist_array_get_item(list, i);
      if (plist_get_node_type(key) != PLIST_DATA) {
        fail("a field key is not data");
        return false;
      }
      Value member = node(plist_array_get_item(list, i + 1), depth + 1);
      // A failed node also comes back absent, so the flag is looked at before the value.
      if (failed_) return false;
      // An absent member cannot live in a dictionary; the encoder never writes one.
      if (member.isAbsent()) {
        fail("a field holds an absent value");
        return false;
      }
      out->set(data(key), std::move(member));
    }
    return true;
  }

  std::string* error_;
  bool failed_ = false;
};

}  // namespace

Data encode(const Value& value) {
  PlistPtr root(plist_new_dict());
  plist_dict_set_item(root.get(), "$archiver", plist_new_string(kArchiver));
  plist_dict_set_item(root.get(), "$version", plist_new_uint(kVersion));
  plist_dict_set_item(root.get(), "$top", encodeNode(value));
  char* raw = nullptr;
  uint32_t length = 0;
  plist_to_bin(root.get(), &raw, &length);
  // The bytes are copied out before libplist's buffer is released. If libplist gave no buffer, the
  // result is empty Data.
  Data bytes(reinterpret_cast<uint8_t*>(raw), reinterpret_cast<uint8_t*>(raw) + (raw ? length : 0));
  plist_to_bin_free(raw);
  return bytes;
}

// `error` is written on failure and never cleared. A caller that must tell an archived absent
// value from a refusal should pass an empty string and look at it afterwards.
Value decode(const Data& bytes, std::string* error) {
  auto fail = [&](const char* reason) {
    if (error) *error = reason;
    return Value();
  };
  // libplist takes 32-bit lengths; without this test the cast below would cut the size.
  if (bytes.size() > std::numeric_limits<uint32_t>::max()) return fail("keyed archive is too large");
  const auto* text = reinterpret_cast<const char*>(bytes.data());
  const auto length = static_cast<uint32_t>(bytes.size());
  if (!plist_is_binary(text, length)) return fail("not a keyed archive");
  // Must come before plist_from_bin(), so that bytes refused here never reach the parser.
  if (!binaryPlistIsSafeToParse(bytes.data(), bytes.size())) return fail("damaged keyed archive");
  plist_t parsed = nullptr;
  plist_from_bin(text, length, &parsed);
  PlistPtr root(parsed);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return fail("not a keyed archive");

  std::string archiver;
  plist_t version = plist_dict_get_item(root.get(), "$version");
  plist_t top = plist_dict_get_item(root.get(), "$top");
  uint64_t versionNumber = 0;
  // A missing version, or one of another type, leaves the number at 0, which differs from kVersion
  // and is refused below.
  if (version && plist_get_node_type(version) == PLIST_UINT) plist_get_uint_val(version, &versionNumber);
  if (!Decoder::text(plist_dict_get_item(root.get(), "$archiver"), &archiver) ||
      archiver != kArchiver || versionNumber != kVersion || !top) {
    return fail("not a keyed archive");
  }
  Decoder decoder(error);
  Value value = decoder.node(top, 0);
  return decoder.failed() ? Value() : value;
}

}  // namespace platform::archive
