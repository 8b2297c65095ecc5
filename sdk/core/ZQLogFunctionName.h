#pragma once
// The function name a log line shows, from the compiler's full signature of the calling function
// (__PRETTY_FUNCTION__): the bare name, as __func__ gives it ("loginThird" for
// "void ZQLoginBiz::loginThird(int64_t, ZQSDK_CompletionHandler)"). Inside a lambda, at any
// depth, it is the enclosing function's name followed by "_block_invoke", the way the platform's
// log names a block, rather than the lambda's "operator()". A text that is no signature (a plain
// name) comes back unchanged.
// Thread-safety: a pure function.

#include <string>
#include <string_view>

std::string ZQLogFunctionName(std::string_view signature);
