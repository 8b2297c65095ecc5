/*
 * Converts loosely typed values to and from text, bytes and JSON, and can send the process's
 * output to a log file. Most tools first ask the value for the type they need and fall back to an
 * empty or absent result when it is another, so callers need no type checks of their own. JSON
 * work goes through the shared text forms or the platform writer. The log redirection is the
 * exception: it changes the standard streams of the whole process.
 */
#include "sdk/core/ZQSDK_Tool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/base/Hex.h"
#include "platform/base/SystemLog.h"
#include "platform/codec/Json.h"
#include "platform/codec/PropertyList.h"
#include "platform/storage/Bundle.h"
#include "platform/task/Clock.h"
#include "sdk/core/ZQSDK_JsonText.h"
#include "sdk/core/ZQSDK_Tool_File.h"

namespace {

// The length of the horizontal white-space character (Unicode Zs, or a tab) that `text` starts
// with, 0 when it starts with anything else. Line breaks are content.
size_t leadingBlankLength(std::string_view text) {
  // The entries differ in length: in UTF-8 a space takes one byte, U+00A0 two and U+3000 three.
  // Hence the caller strips the returned length and not one byte.
  static constexpr std::string_view kBlanks[] = {
      " ", "\t", "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
      "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000"};
  // The game's operation names are checked at every call: an ASCII letter needs no search.
  if (text.empty() || (static_cast<unsigned char>(text.front()) < 0x80 && text.front() != ' ' && text.front() != '\t')) {
    return 0;
  }
  for (std::string_view blank : kBlanks) {
    if (text.starts_with(blank)) return blank.size();
  }
  // Reached by non-ASCII text that starts with no listed blank, such as an accented letter.
  return 0;
}

// Strips one blank per pass: " \tA" loses the space, then the tab, and "A" ends it with false.
// Empty text is blank; a line feed is not.
bool isBlankText(std::string_view text) {
  while (!text.empty()) {
    size_t length = leadingBlankLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

std::string localTimeStamp() {
  const std::time_t now = static_cast<std::time_t>(platform::Clock::current().now());
  std::tm local{};
  localtime_r(&now, &local);
  // A four-digit year gives 14 digits and the terminator, 15 bytes, well within the buffer.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  return text;
}

}  // namespace

platform::Value ZQSDK_Tool::isEntiyWithKey(const platform::Value& object) {
  return object.isAbsent() ? platform::Value("") : object;
}

bool ZQSDK_Tool::isEmpty(const platform::Value& object) {
  if (object.isNone()) return true;
  const std::string* text = object.text();
  // Numbers, lists and dictionaries have no text, so 0 or an empty dictionary does not count as
  // empty.
  return text != nullptr && isBlankText(*text);
}

std::string ZQSDK_Tool::getJsonStrWithDic(const platform::Value& object) {
  const platform::Dictionary* dictionary = object.dictionary();
  if (dictionary == nullptr) return "";
  std::string error;
  std::optional<std::string> text = ZQSDK_JsonText::singleLine(*dictionary, &error);
  if (!text) {
    platform::systemLog("getJsonStrWithDic-->" + error);
    return "";
  }
  return *text;
}

std::string ZQSDK_Tool::getJsonStrWithArray(const platform::Value& object) {
  if (!object.isArray()) return "";
  std::string error;
  std::optional<std::string> text = platform::json::writeCompact(object, &error);
  if (!text) {
    platform::systemLog("getJsonStrWithArray-->" + error);
    return "";
  }
  return *text;
}

platform::Value ZQSDK_Tool::getJsonWithStr(const platform::Value& text) {
  // Tested before the type, so absent, null and blank input gives an empty dictionary without a
  // log line; only a real value of another type is logged.
  if (isEmpty(text)) return platform::Dictionary{};
  if (!text.isText()) {
    platform::systemLog("getJsonWithStr-->not a text: " + text.describe());
    return platform::Dictionary{};
  }
  return ZQSDK_JsonText::parseContainer(*text.text());
}

platform::Value ZQSDK_Tool::getValueFromDicWithDic(const platform::Value& object,
                                                   std::string_view key) {
  const platform::Dictionary* dictionary = object.dictionary();
  if (dictionary == nullptr) return {};
  return dictionary->get(key);
}

std::optional<platform::Data> ZQSDK_Tool::getData(const platform::Value& object) {
  if (const platform::Data* data = object.data()) return *data;
  if (const std::string* text = object.text()) return platform::Data(text->begin(), text->end());
  if (object.isDictionary()) {
    // This form keeps its line feeds, unlike getJsonStrWithDic(). A dictionary that cannot be
    // written falls through to nullopt, with nothing logged here.
    std::optional<std::string> json = platform::json::writePretty(object);
    if (json) return platform::Data(json->begin(), json->end());
  }
  return std::nullopt;
}

platform::Value ZQSDK_Tool::getPlistDicWithPlistName(std::string_view name) {
  std::optional<std::string> path = platform::Bundle::main().pathForResource(name, "plist");
  if (!path) return {};
  platform::Value contents = platform::plist::readFile(*path);
  // A property list may have a list at its top level; that counts as absent too.
  return contents.isDictionary() ? contents : platform::Value();
}

void ZQSDK_Tool::collectZQlogToDocumentFolder() {
  if (isatty(STDOUT_FILENO)) return;
  const std::string folder = ZQSDK_Tool_File::createFolderWithFolderName("iOSLog");
  const std::string path = folder + "/log" + localTimeStamp() + ".txt";
  std::error_code ignored;
  // The name is only precise to the second, and the file is opened for appending, so an older file
  // of the same name would otherwise keep its content.
  std::filesystem::remove(path, ignored);
  // Opened first and then put in place, so that a failure leaves both streams working.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    platform::systemLog("collect log init error -->" + std::string(std::strerror(errno)));
    return;
  }
  // Flushed before the switch, so that text already buffered goes to the old destination and not
  // into the log file.
  std::fflush(stdout);
  std::fflush(stderr);
  if (dup2(fd, STDOUT_FILENO) < 0 || dup2(fd, STDERR_FILENO) < 0) {
    platform::systemLog("collect log init error -->" + std::string(std::strerror(errno)));
  }
  // After dup2 the standard descriptors refer to the file themselves, so this extra one is no
  // longer needed.
  close(fd);
}

// Works byte by byte: "a b/c" becomes "a%20b%2Fc". The percent sign is itself encoded, so a second
// pass turns "%20" into "%2520"; encode a text once. Bytes of non-ASCII characters never match the
// ASCII set and pass unchanged.
std::string ZQSDK_Tool::urlEncodedString(std::string_view text) {
  static constexpr std::string_view kEncoded = "?!@#$^&%*+,:;='\"`<>()[]{}/\\| ";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    if (kEncoded.find(c) == std::string_view::npos) {
      encoded += c;
      continue;
    }
    platform::appendPercentEscape(encoded, static_cast<unsigned char>(c));
  }
  return encoded;
}

platform::Dictionary ZQSDK_Tool::getMutDicWithDic(const platform::Value& object) {
  const platform::Dictionary* dictionary = object.dictionary();
  return dictionary != nullptr ? *dictionary : platform::Dictionary{};
}
