/*
 * Resolves an operation by starting at the named class and climbing the superclass names until one
 * has the selector. Classes refer to their superclass by text, not by pointer, so a superclass may
 * be registered after its subclasses. Lookups share the lock, while changes hold it alone.
 */
#include "platform/base/Runtime.h"

#include <stdexcept>

#include "platform/base/NoDestructor.h"

namespace platform {

namespace {
constexpr std::string_view kRootClass = "NSObject";
}  // namespace

Runtime& Runtime::shared() {
  static NoDestructor<Runtime> runtime;  // lives for the process, never destroyed
  return *runtime;
}

Runtime::Runtime() {
  classes_.emplace(std::string(kRootClass), ClassEntry{});
  order_.emplace_back(kRootClass);
}

void Runtime::registerClass(std::string name, std::string superclass) {
  if (name.empty()) throw std::invalid_argument("Runtime: a class needs a name");
  WriterLock lock(mutex_);
  // Walk up from the new superclass: meeting `name` again would make lookups loop for ever.
  for (std::string_view ancestor = superclass; !ancestor.empty();) {
    // With B registered under A, registering A under B starts at B, meets A on the second step and
    // throws before anything has changed.
    if (ancestor == name) {
      throw std::invalid_argument("Runtime: " + name + " cannot descend from itself");
    }
    auto it = classes_.find(ancestor);
    // Nothing is known above an unregistered ancestor. A cycle through it is caught later, when
    // that name is itself registered and walked from.
    if (it == classes_.end()) break;
    ancestor = it->second.superclass;
  }
  // try_emplace leaves an existing entry and its operations alone, so a repeated name keeps its
  // place in order_. It copies `name` for the key, which is why `name` can still be moved below.
  auto [it, inserted] = classes_.try_emplace(name);
  it->second.superclass = std::move(superclass);
  if (inserted) order_.push_back(std::move(name));
}

void Runtime::addClassOperation(const std::string& className, std::string selector,
                                ClassOperation operation) {
  WriterLock lock(mutex_);
  auto it = classes_.find(className);
  if (it == classes_.end()) throw std::out_of_range("Runtime: no class " + className);
  // The pointer is replaced, not the function behind it, so a call() that has already fetched the
  // old operation can finish running it.
  it->second.operations.insert_or_assign(
      std::move(selector), std::make_shared<const ClassOperation>(std::move(operation)));
}

void Runtime::removeClassOperation(std::string_view className, std::string_view selector) {
  WriterLock lock(mutex_);
  auto it = classes_.find(className);
  if (it == classes_.end()) return;
  auto& operations = it->second.operations;
  // The transparent hash lets find() take the string_view, and erasing by iterator then avoids
  // building a std::string.
  if (auto op = operations.find(selector); op != operations.end()) operations.erase(op);
}

bool Runtime::classExists(std::string_view name) const {
  ReaderLock lock(mutex_);
  return classes_.find(name) != classes_.end();
}

bool Runtime::respondsTo(std::string_view className, std::string_view selector) const {
  ReaderLock lock(mutex_);
  return findLocked(className, selector) != nullptr;
}

Value Runtime::call(std::string_view className, std::string_view selector,
                    const Value& argument) const {
  std::shared_ptr<const ClassOperation> operation;
  {
    ReaderLock lock(mutex_);
    operation = findLocked(className, selector);
  }
  if (!operation) {
    throw std::out_of_range("Runtime: " + std::string(className) + " does not respond to " +
                            std::string(selector));
  }
  return (*operation)(argument);
}

std::vector<std::string> Runtime::subclassesOf(std::string_view name) const {
  ReaderLock lock(mutex_);
  std::vector<std::string> found;
  for (const std::string& candidate : order_) {
    // Names enter classes_ and order_ together and are not removed, so this find() always
    // succeeds.
    if (classes_.find(candidate)->second.superclass == name) found.push_back(candidate);
  }
  return found;
}

// The nearest definition wins, so a class's own operation hides an inherited one with the same
// selector. The caller holds mutex_, at least shared, and the returned pointer keeps the operation
// alive once it is released.
std::shared_ptr<const Runtime::ClassOperation> Runtime::findLocked(std::string_view className,
                                                                   std::string_view selector) const {
  // registerClass keeps the chain acyclic, so this ends at the root or at an unknown name.
  for (std::string_view current = className; !current.empty();) {
    auto it = classes_.find(current);
    if (it == classes_.end()) return nullptr;
    const auto& operations = it->second.operations;
    if (auto op = operations.find(selector); op != operations.end()) return op->second;
    current = it->second.superclass;
  }
  return nullptr;
}

}  // namespace platform
