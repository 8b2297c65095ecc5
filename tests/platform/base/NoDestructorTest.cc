#include "platform/base/NoDestructor.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Counts its destructions: a held one must never add to the count.
// (It owns no memory, so that the leak checker has nothing to find.)
struct Counted {
  explicit Counted(int number) : number(number) {}
  ~Counted() { ++destroyed; }
  int number;
  static inline int destroyed = 0;
};

class OnlyMadeByItself {
 public:
  static OnlyMadeByItself& shared() {
    static NoDestructor<OnlyMadeByItself> instance([] { return OnlyMadeByItself(7); });
    return *instance;
  }
  int value() const { return value_; }

 private:
  explicit OnlyMadeByItself(int value) : value_(value) {}
  int value_;
};

TEST(NoDestructorTest, HoldsTheObjectBuiltFromTheArgumentsAndNeverDestroysIt) {
  const int before = Counted::destroyed;
  {
    NoDestructor<Counted> held(41);
    EXPECT_EQ(held->number, 41);
    ++(*held).number;
    EXPECT_EQ(held.get()->number, 42);
  }
  EXPECT_EQ(Counted::destroyed, before);
}

TEST(NoDestructorTest, BuildsFromAMakerWhereOnlyTheClassReachesItsConstructor) {
  EXPECT_EQ(OnlyMadeByItself::shared().value(), 7);
  EXPECT_EQ(&OnlyMadeByItself::shared(), &OnlyMadeByItself::shared());
}

}  // namespace
}  // namespace platform
