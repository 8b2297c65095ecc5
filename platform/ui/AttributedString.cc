#include "platform/ui/AttributedString.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

void appendUtf8(std::string& out, uint32_t code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The decoded reference `name` (between '&' and ';'), or nullopt for an unknown one.
std::optional<std::string> decodeReference(std::string_view name) {
  static const std::pair<std::string_view, uint32_t> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xA0}};
  std::string out;
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string digits(name.substr(hex ? 2 : 1));
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    char* end = nullptr;
    const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
    if (*end != '\0') return std::nullopt;
    appendUtf8(out, static_cast<uint32_t>(code));
    return out;
  }
  for (const auto& [known, code] : kNamed) {
    if (name == known) {
      appendUtf8(out, code);
      return out;
    }
  }
  return std::nullopt;
}

bool breaksLine(const std::string& tag, bool closing) {
  if (tag == "br") return true;
  static const char* kBlocks[] = {"p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6"};
  return closing && std::find(std::begin(kBlocks), std::end(kBlocks), tag) != std::end(kBlocks);
}

// Collapses white space as HTML shows text: one blank for a run, none at line ends.
class TextBuilder {
 public:
  void addText(std::string_view text) {
    for (char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        pendingBlank_ = !lineEmpty_;
      } else {
        addVisible(std::string(1, c));
      }
    }
  }
  void addVisible(const std::string& visible) {
    if (pendingBlank_) out_ += ' ';
    pendingBlank_ = false;
    out_ += visible;
    lineEmpty_ = false;
  }
  void breakLine() {
    out_ += '\n';
    pendingBlank_ = false;
    lineEmpty_ = true;
  }
  std::string finish() {
    while (!out_.empty() && out_.back() == '\n') out_.pop_back();
    return std::move(out_);
  }

 private:
  std::string out_;
  bool pendingBlank_ = false;
  bool lineEmpty_ = true;
};

}  // namespace

AttributedString AttributedString::fromHtml(std::string_view html) {
  TextBuilder text;
  std::string skipUntil;  // the closing tag that ends dropped content
  size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string_view::npos) {  // not a tag: the rest is text
        if (skipUntil.empty()) text.addText(html.substr(i));
        break;
      }
      std::string_view inside = html.substr(i + 1, end - i - 1);
      i = end + 1;
      const bool closing = !inside.empty() && inside[0] == '/';
      if (closing) inside.remove_prefix(1);
      size_t nameEnd = 0;
      while (nameEnd < inside.size() && std::isalnum(static_cast<unsigned char>(inside[nameEnd]))) ++nameEnd;
      const std::string tag = lowered(inside.substr(0, nameEnd));
      if (!skipUntil.empty()) {
        if (closing && tag == skipUntil) skipUntil.clear();
        continue;
      }
      if (!closing && (tag == "head" || tag == "style" || tag == "script")) {
        skipUntil = tag;
      } else if (breaksLine(tag, closing)) {
        text.breakLine();
      }
      continue;
    }
    if (!skipUntil.empty()) {
      ++i;
      continue;
    }
    if (c == '&') {
      const size_t semicolon = html.find(';', i);
      if (semicolon != std::string_view::npos && semicolon - i <= 10) {
        if (std::optional<std::string> decoded = decodeReference(html.substr(i + 1, semicolon - i - 1))) {
          text.addVisible(*decoded);
          i = semicolon + 1;
          continue;
        }
      }
    }
    const size_t next = html.find_first_of("<&", i + 1);
    const size_t stop = next == std::string_view::npos ? html.size() : next;
    text.addText(html.substr(i, stop - i));
    i = stop;
  }
  return AttributedString(text.finish());
}

void AttributedString::addFont(Font font, size_t location, size_t length) {
  location = std::min(location, text_.size());
  length = std::min(length, text_.size() - location);
  if (length > 0) fonts_.push_back({location, length, font});
}

std::optional<Font> AttributedString::fontAt(size_t index) const {
  for (auto run = fonts_.rbegin(); run != fonts_.rend(); ++run) {
    if (index >= run->location && index < run->location + run->length) return run->font;
  }
  return std::nullopt;
}

}  // namespace platform
