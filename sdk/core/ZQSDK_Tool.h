#pragma once
// General tools shared by the SDK's components: empty values, JSON text, safe lookups, property
// lists from the main bundle, URL encoding and a log redirection. No tool raises to its caller:
// a failure gives the empty or absent result documented below and, where stated, one system-log
// line.
// Thread-safety: stateless; every tool runs on the calling thread and may be called from any.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

class ZQSDK_Tool {
 public:
  ZQSDK_Tool() = delete;

  // The object, or "" when it is absent (a null stays null).
  static platform::Value isEntiyWithKey(const platform::Value& object);
  // Yes for absent, null and text that is empty once horizontal white space (spaces of every
  // kind and tabs, not line breaks) is trimmed from both ends; no for any other object.
  static bool isEmpty(const platform::Value& object);
  // A dictionary as single-line pretty JSON ({  "a" : 1}); "" for anything else or a dictionary
  // JSON cannot hold (logged "getJsonStrWithDic-->reason").
  static std::string getJsonStrWithDic(const platform::Value& object);
  // A list as compact JSON; "" for anything else or a list JSON cannot hold (logged).
  static std::string getJsonStrWithArray(const platform::Value& object);
  // The object or list the text holds; an empty dictionary for empty text, text that is not JSON
  // and any object that is no text (the last logged "getJsonWithStr-->reason").
  static platform::Value getJsonWithStr(const platform::Value& text);
  // The value under `key` when `object` is a dictionary holding it (a null stays null); absent
  // otherwise.
  static platform::Value getValueFromDicWithDic(const platform::Value& object, std::string_view key);
  // Bytes as they are, text as UTF-8, a dictionary as pretty JSON; nullopt for anything else.
  static std::optional<platform::Data> getData(const platform::Value& object);
  // The dictionary of "<name>.plist" in the main bundle; absent when there is no such file or it
  // holds no readable dictionary.
  static platform::Value getPlistDicWithPlistName(std::string_view name);
  // When standard output is no terminal: redirects standard output and error to a fresh
  // Documents/iOSLog/log<yyyyMMddHHmmss local time>.txt. A failure leaves both streams as they
  // were and logs "collect log init error -->reason".
  static void collectZQlogToDocumentFolder();
  // Percent-encodes (UTF-8, upper-case hex) the characters ?!@#$^&%*+,:;='"`<>()[]{}/\| and
  // space; every other character, non-ASCII included, stays.
  static std::string urlEncodedString(std::string_view text);
  // A copy of a dictionary; a new empty dictionary for anything else.
  static platform::Dictionary getMutDicWithDic(const platform::Value& object);
};
