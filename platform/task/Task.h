#pragma once
// The unit of work every queue of the platform runs.

#include <functional>

namespace platform {

using Task = std::function<void()>;

}  // namespace platform
