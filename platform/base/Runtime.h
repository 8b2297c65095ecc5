#pragma once
// The registry of classes and their class operations that the game side reaches by name, the
// stand-in for the mobile runtime's class and selector lookup.
//
// Contract:
// - A class has a name, a superclass name (the root "NSObject" is registered from the start) and
//   class operations keyed by selector text ("f_login:", "setShortVibrator").
// - An operation takes one Value: the argument of a one-keyword selector, absent for a selector
//   without keywords, and an Array of the arguments in keyword order for several keywords.
// - Operations are inherited: a class responds to its own selectors and to its superclasses'.
// - Registering a name again changes only its superclass; adding a selector again replaces the
//   operation. A superclass chain that would lead back to the class is refused.
// Thread-safety: every member may be called from any thread (a shared mutex). Operations run
// outside the lock, so an operation may itself register classes or call others.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/Value.h"

namespace platform {

class Runtime {
 public:
  using ClassOperation = std::function<Value(const Value& argument)>;

  static Runtime& shared();

  Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Throws std::invalid_argument for an empty name or a cyclic superclass chain.
  void registerClass(std::string name, std::string superclass = "NSObject");
  // Throws std::out_of_range when the class is not registered.
  void addClassOperation(const std::string& className, std::string selector, ClassOperation operation);
  // Removes the class's own operation of that selector (inherited ones stay reachable).
  void removeClassOperation(std::string_view className, std::string_view selector);

  bool classExists(std::string_view name) const;
  bool respondsTo(std::string_view className, std::string_view selector) const;
  // Runs the operation; throws std::out_of_range when the class does not respond to the
  // selector. Exceptions of the operation itself pass through.
  Value call(std::string_view className, std::string_view selector, const Value& argument) const;
  // Direct subclasses only, in registration order.
  std::vector<std::string> subclassesOf(std::string_view name) const;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  template <typename T>
  using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

  struct ClassEntry {
    std::string superclass;
    TextMap<std::shared_ptr<const ClassOperation>> operations;
  };

  std::shared_ptr<const ClassOperation> findLocked(std::string_view className,
                                                   std::string_view selector) const
      REQUIRES_SHARED(mutex_);

  mutable SharedMutex mutex_;
  TextMap<ClassEntry> classes_ GUARDED_BY(mutex_);
  std::vector<std::string> order_ GUARDED_BY(mutex_);  // registration order
};

}  // namespace platform
