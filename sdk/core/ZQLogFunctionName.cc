#include "sdk/core/ZQLogFunctionName.h"

namespace {

constexpr std::string_view kLambda = "::<lambda";
constexpr std::string_view kTemplateArguments = " [with ";
constexpr std::string_view kBlockSuffix = "_block_invoke";

// The position of the bracket opening the one that closes at `close`, counting nested pairs;
// npos when unbalanced.
size_t openingOf(std::string_view text, size_t close, char open, char shut) {
  int depth = 0;
  for (size_t i = close + 1; i-- > 0;) {
    if (text[i] == shut) ++depth;
    if (text[i] == open && --depth == 0) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string ZQLogFunctionName(std::string_view signature) {
  std::string_view head = signature;
  // Template arguments come last and may themselves name lambdas.
  if (const size_t with = head.find(kTemplateArguments); with != std::string_view::npos) {
    head = head.substr(0, with);
  }
  const size_t lambda = head.starts_with(kLambda.substr(2)) ? 0 : head.find(kLambda);
  const bool inBlock = lambda != std::string_view::npos;
  if (inBlock) head = head.substr(0, lambda);
  // The parameter list is the last bracketed group; qualifiers such as " const" may follow it.
  // Without one the text is a name already.
  const size_t close = head.rfind(')');
  const size_t open = close != std::string_view::npos ? openingOf(head, close, '(', ')') : close;
  if (open == std::string_view::npos) {
    return std::string(head) + (inBlock ? std::string(kBlockSuffix) : "");
  }
  head = head.substr(0, open);
  // Template arguments of an instantiation: "t<int>".
  if (head.ends_with('>') && !head.ends_with("operator>") && !head.ends_with("operator->")) {
    const size_t angle = openingOf(head, head.size() - 1, '<', '>');
    if (angle != std::string_view::npos && angle > 0) head = head.substr(0, angle);
  }
  if (const size_t scope = head.rfind("::"); scope != std::string_view::npos) {
    head = head.substr(scope + 2);
  }
  // What is left before a blank is the return type ("static void").
  const size_t blank = head.rfind(' ');
  if (blank != std::string_view::npos && !head.starts_with("operator")) {
    head = head.substr(blank + 1);
  }
  std::string name(head);
  if (inBlock) name += kBlockSuffix;
  return name;
}
