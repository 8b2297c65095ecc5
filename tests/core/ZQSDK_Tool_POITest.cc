#include "sdk/core/ZQSDK_Tool_POI.h"

#include <gtest/gtest.h>

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

TEST(ZQSDK_Tool_POITest, SuccessShape) {
  const struct {
    Value given;
    Dictionary shaped;
  } cases[] = {
      {Value(), Dictionary{}},
      {Value::null(), Dictionary{}},
      {Value(Dictionary{}), Dictionary{{"result", Dictionary{}}}},
      {Value(Dictionary{{"regid", "r1"}}), Dictionary{{"result", Dictionary{{"regid", "r1"}}}}},
      {Value(Dictionary{{"result", 1}, {"x", 2}}), Dictionary{{"result", 1}, {"x", 2}}},
      {Value(Dictionary{{"result", Value::null()}}), Dictionary{{"result", Value::null()}}},
      {Value(Array{1}), Dictionary{}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZQSDK_Tool_POI::IOSToUnitySuc(c.given), c.shaped) << c.given.describe();
  }
}

TEST(ZQSDK_Tool_POITest, FailureShapeHasTheCodeAsText) {
  EXPECT_EQ(ZQSDK_Tool_POI::IOSToUnityError(-1, Value()), (Dictionary{{"code", "-1"}, {"msg", ""}}));
  EXPECT_EQ(ZQSDK_Tool_POI::IOSToUnityError(80502, "未初始化"),
            (Dictionary{{"code", "80502"}, {"msg", "未初始化"}}));
  EXPECT_EQ(ZQSDK_Tool_POI::IOSToUnityError(INT32_MIN, Value::null()),
            (Dictionary{{"code", "-2147483648"}, {"msg", ""}}));
}

}  // namespace
