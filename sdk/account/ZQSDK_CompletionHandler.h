#pragma once
// The block that a game call passes through the facade to a component, which calls it with its
// outcome: (success flag, result dictionary).

#include <functional>

#include "platform/base/Value.h"

using ZQSDK_CompletionHandler = std::function<void(bool success, const platform::Dictionary& result)>;
