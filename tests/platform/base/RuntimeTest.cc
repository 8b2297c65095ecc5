/*
 * Tests a registry that maps class names and selectors to callable operations, with inheritance
 * between the classes. A class is registered first, then operations are added to it, and a call
 * finds the operation by exact selector, going up to the superclass where the class has none of
 * its own. Queries about unknown names answer false or an empty list, whereas calling or extending
 * them throws. The last fixture tests cover registration from within an operation and from a
 * thread running beside callers.
 */
#include "platform/base/Runtime.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Each test uses class names of its own: the registry lives for the process.
class RuntimeTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts with its own Runtime object.
  // The check that NSObject has "Again" as its sole subclass depends on this.
  Runtime runtime_;
};

TEST_F(RuntimeTest, CallsAnOperationByNameWithItsArgument) {
  runtime_.registerClass("Echo");
  runtime_.addClassOperation("Echo", "echo:", [](const Value& argument) { return argument; });

  EXPECT_TRUE(runtime_.classExists("Echo"));
  EXPECT_TRUE(runtime_.respondsTo("Echo", "echo:"));
  EXPECT_EQ(runtime_.call("Echo", "echo:", Value("hi")), Value("hi"));
  Dictionary parameters{{"type", 2}};
  EXPECT_EQ(runtime_.call("Echo", "echo:", parameters), Value(parameters));
}

TEST_F(RuntimeTest, SelectorsMatchExactly) {
  runtime_.registerClass("Adapter");
  runtime_.addClassOperation("Adapter", "f_login:", [](const Value&) { return Value(); });

  // The colon is part of the selector, so neither a missing nor an additional one matches.
  EXPECT_FALSE(runtime_.respondsTo("Adapter", "f_login"));
  EXPECT_FALSE(runtime_.respondsTo("Adapter", "f_login::"));
  EXPECT_FALSE(runtime_.respondsTo("Missing", "f_login:"));
  EXPECT_FALSE(runtime_.classExists("Missing"));
  // An unknown selector and an unknown class give the same exception type, so a caller cannot tell
  // them apart by type; respondsTo() and classExists() can be asked beforehand.
  EXPECT_THROW(runtime_.call("Adapter", "f_login::", Value()), std::out_of_range);
  EXPECT_THROW(runtime_.call("Missing", "f_login:", Value()), std::out_of_range);
}

TEST_F(RuntimeTest, OperationsAreInheritedAndOverridable) {
  runtime_.registerClass("Base");
  runtime_.registerClass("Derived", "Base");
  runtime_.addClassOperation("Base", "who", [](const Value&) { return Value("base"); });
  runtime_.addClassOperation("Base", "only", [](const Value&) { return Value("base only"); });
  runtime_.addClassOperation("Derived", "who", [](const Value&) { return Value("derived"); });

  EXPECT_EQ(runtime_.call("Derived", "who", Value()), Value("derived"));
  EXPECT_EQ(runtime_.call("Derived", "only", Value()), Value("base only"));
  EXPECT_EQ(runtime_.call("Base", "who", Value()), Value("base"));

  // Removing the override uncovers the inherited operation again, so the call must find the
  // superclass entry rather than fail or keep using a remembered result.
  runtime_.removeClassOperation("Derived", "who");
  EXPECT_EQ(runtime_.call("Derived", "who", Value()), Value("base"));
}

TEST_F(RuntimeTest, AddingASelectorAgainReplacesIt) {
  runtime_.registerClass("Tool");
  runtime_.addClassOperation("Tool", "v", [](const Value&) { return Value(1); });
  runtime_.addClassOperation("Tool", "v", [](const Value&) { return Value(2); });
  EXPECT_EQ(runtime_.call("Tool", "v", Value()), Value(2));
}

TEST_F(RuntimeTest, RegisteringAgainKeepsOperations) {
  runtime_.registerClass("Again");
  runtime_.addClassOperation("Again", "x", [](const Value&) { return Value(true); });
  runtime_.registerClass("Again");
  EXPECT_TRUE(runtime_.respondsTo("Again", "x"));
  // The second registration must not add a second entry to the subclass list. It also shows that a
  // class registered without a superclass is placed under NSObject.
  EXPECT_EQ(runtime_.subclassesOf("NSObject"), std::vector<std::string>{"Again"});
}

TEST_F(RuntimeTest, RefusesBadRegistrations) {
  EXPECT_THROW(runtime_.registerClass(""), std::invalid_argument);
  EXPECT_THROW(runtime_.registerClass("Self", "Self"), std::invalid_argument);
  runtime_.registerClass("B", "A");  // a superclass may be registered later
  // B already names A as its superclass, so A under B would close a loop, and a lookup that climbs
  // the superclasses would never end.
  EXPECT_THROW(runtime_.registerClass("A", "B"), std::invalid_argument);
  EXPECT_THROW(runtime_.addClassOperation("Unknown", "x", [](const Value&) { return Value(); }),
               std::out_of_range);
}

TEST_F(RuntimeTest, SubclassesAreDirectOnesInRegistrationOrder) {
  runtime_.registerClass("Component");
  runtime_.registerClass("Push", "Component");
  runtime_.registerClass("Consent", "Component");
  runtime_.registerClass("RemotePush", "Push");

  // RemotePush is missing here because its direct superclass is Push; a caller that wants all
  // descendants has to walk down level by level.
  EXPECT_EQ(runtime_.subclassesOf("Component"), (std::vector<std::string>{"Push", "Consent"}));
  EXPECT_EQ(runtime_.subclassesOf("Push"), std::vector<std::string>{"RemotePush"});
  EXPECT_TRUE(runtime_.subclassesOf("RemotePush").empty());
  EXPECT_TRUE(runtime_.subclassesOf("Unknown").empty());
  // NSObject exists without having been registered by the test.
  EXPECT_TRUE(runtime_.classExists("NSObject"));
}

TEST_F(RuntimeTest, OperationExceptionsPassThrough) {
  runtime_.registerClass("Thrower");
  runtime_.addClassOperation("Thrower", "boom", [](const Value&) -> Value {
    throw std::runtime_error("boom reason");
  });
  // Caught by hand because the message is compared as well as the type: the exception must arrive
  // unchanged, not wrapped.
  try {
    runtime_.call("Thrower", "boom", Value());
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "boom reason");
  }
}

TEST_F(RuntimeTest, AnOperationMayRegisterWhileRunning) {
  runtime_.registerClass("Registrar");
  // The operation calls back into the same registry. If call() held a non-recursive lock while
  // running it, this would deadlock.
  runtime_.addClassOperation("Registrar", "make", [this](const Value&) {
    runtime_.registerClass("Made");
    return Value(runtime_.classExists("Made"));
  });
  EXPECT_EQ(runtime_.call("Registrar", "make", Value()), Value(true));
}

TEST_F(RuntimeTest, CallsFromManyThreadsWhileRegistering) {
  runtime_.registerClass("Counter");
  std::atomic<int> calls{0};
  runtime_.addClassOperation("Counter", "tick", [&calls](const Value&) {
    ++calls;
    return Value();
  });

  std::vector<std::thread> callers;
  for (int t = 0; t < 4; ++t) {
    callers.emplace_back([this] {
      for (int i = 0; i < 2000; ++i) runtime_.call("Counter", "tick", Value());
    });
  }
  for (int i = 0; i < 200; ++i) {
    const std::string name = "Late" + std::to_string(i);
    // These subclasses override "tick", but the callers name Counter itself, so the overrides
    // never take calls away from the counted operation.
    runtime_.registerClass(name, "Counter");
    runtime_.addClassOperation(name, "tick", [](const Value&) { return Value(); });
  }
  // The joins come before the checks and before the counter goes out of scope, as the operation
  // holds it by reference.
  for (auto& caller : callers) caller.join();

  // 4 threads times 2000 calls; a lower number would mean that a call was lost during
  // registration.
  EXPECT_EQ(calls.load(), 8000);
  EXPECT_EQ(runtime_.subclassesOf("Counter").size(), 200u);
}

TEST(RuntimeSharedTest, IsOneRegistryForTheProcess) {
  EXPECT_EQ(&Runtime::shared(), &Runtime::shared());
  EXPECT_TRUE(Runtime::shared().classExists("NSObject"));
}

}  // namespace
}  // namespace platform
