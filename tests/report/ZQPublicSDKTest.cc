// The facade's routing of unsolicited messages to its delegate, with its log lines and SDK step
// reports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Json.h"
#include "sdk/core/ZQPublicSDK.h"
#include "sdk/core/ZQSDKInfoModel.h"
#include "sdk/net/ZQPhpHeartbeat.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pump.h"

namespace reporttest {
namespace {

using platform::Dictionary;
using platform::Value;

// One call to the delegate. Message and type are copies, so a test can compare them after sendMsg
// has returned.
struct Delivery {
  Dictionary message;
  int64_t type = 0;
  std::string logBefore;  // what the SDK had logged when the delegate was told
};

// Takes a copy of the captured output at the moment of each call. Text found in logBefore was
// written before the delegate was told; text found only in the later output came afterwards.
class RecordingDelegate : public ZQPublicSDKDelegate {
 public:
  explicit RecordingDelegate(const StdoutCapture& output) : output_(output) {}
  void receivedMessage(const Dictionary& message, int64_t type) override {
    deliveries.push_back({message, type, output_.text()});
  }
  std::vector<Delivery> deliveries;

 private:
  // Held by reference, so the capture must outlive this object.
  const StdoutCapture& output_;
};

class MessageRoutingTest : public ReportTest {
 protected:
  MessageRoutingTest() {
    // The facade's start-up (in whichever case makes it) chooses the server bases and reports
    // its own step: made first, quietly, with the trace base pointed back at the simulator.
    ZQPublicSDK::singleton();
    ZQPhpHeartbeat::shareInstance().setO_traceUrl(sim.baseUrl());
    // Logging goes on only after the start-up above, which keeps the start-up's own step report
    // out of the captured text. One test expects no step report line at all.
    ZQSDKInfoModel::singleton().setCanlog(true);
    ZQPublicSDK::singleton().setDelegate(delegate);
  }
  // The facade is a singleton and outlives the test, so the delegate is taken off it before the
  // fixture's members go.
  ~MessageRoutingTest() override { ZQPublicSDK::singleton().setDelegate(nullptr); }

  // The SDK step report `step` whose "extend" is `extend`, once it has arrived.
  bool stepArrived(int64_t step, const std::string& extend) const {
    // The report can reach the simulator after sendMsg has returned, so the recorded traces are
    // searched again on each poll instead of once.
    return pumpUntil([&] {
      for (const Value& report : sim.traces(PublisherSim::kStepReportPath)) {
        const Value& params = report["params"];
        if (params["step"].integerValue() == step && params["extend"] == Value(extend)) return true;
      }
      return false;
    });
  }

  // Must stay declared before the delegate: members are initialised in this order, and the
  // delegate's initialiser takes a reference to the capture. Destruction runs the other way, so
  // the capture also goes last.
  StdoutCapture output;
  // The fixture holds the only strong reference, which TheDelegateIsHeldWeakly relies on when it
  // resets this pointer.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(output);
};

// The summary line that the HTTP client writes when it sends a step report.
std::string stepReportLine(const std::string& extend) {
  return "game step report. extend:" + extend;
}

TEST_F(MessageRoutingTest, PaymentRequestedIsReportedBeforeTheDelegateIsTold) {
  // The number 0, the text "0" and an empty value must all be treated as the first step of a
  // payment.
  const Value steps[] = {Value(0), Value("0"), Value()};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    // The output keeps growing over the rounds, so each one needs its own msg; otherwise a search
    // could match the line or report of an earlier round.
    const std::string msg = "requested-" + std::to_string(i);
    Dictionary m{{"msg", msg}};
    m.set("step", steps[i]);
    const size_t before = delegate->deliveries.size();

    ZQPublicSDK::singleton().sendMsg(m, 3105);

    ASSERT_EQ(delegate->deliveries.size(), before + 1);
    const Delivery& delivery = delegate->deliveries.back();
    EXPECT_EQ(delivery.message, m);
    EXPECT_EQ(delivery.type, 3105);
    // These three checks fix the order for type 3105: the step report line is already there when
    // the delegate is told, and the 支付处理中 line follows only after that.
    EXPECT_NE(delivery.logBefore.find(stepReportLine(msg)), std::string::npos);
    EXPECT_EQ(delivery.logBefore.find("支付处理中 " + msg), std::string::npos);
    EXPECT_NE(output.text().find("支付处理中 " + msg), std::string::npos);
    EXPECT_TRUE(stepArrived(10204, msg));
  }
}

TEST_F(MessageRoutingTest, LaterProgressStepsAreNotReported) {
  // With step 1 or 2 the same type 3105 sends no step report, yet it is still logged and still
  // passed to the delegate.
  for (int step : {1, 2}) {
    const std::string msg = "progress-" + std::to_string(step);
    ZQPublicSDK::singleton().sendMsg({{"msg", msg}, {"step", step}}, 3105);
    EXPECT_EQ(output.text().find(stepReportLine(msg)), std::string::npos);
    EXPECT_NE(output.text().find("支付处理中 " + msg), std::string::npos);
  }
  ASSERT_EQ(delegate->deliveries.size(), 2u);
  EXPECT_EQ(delegate->deliveries[1].message["step"], Value(2));
}

TEST_F(MessageRoutingTest, PurchaseOutcomesAreLoggedAndReportedBeforeTheDelegateIsTold) {
  // 3105 is left out because it is the progress message, which the tests above cover with its own
  // order and step number.
  for (int64_t type : {3101, 3102, 3103, 3104, 3106, 3107}) {
    SCOPED_TRACE(type);
    const Dictionary m{{"msg", "outcome-" + std::to_string(type)}, {"app_order_id", "g-1"}};
    // For an outcome the report's extend is the whole message as compact JSON, where the 3105
    // report carries just the msg text.
    const std::string json = platform::json::writeCompact(Value(m)).value();

    ZQPublicSDK::singleton().sendMsg(m, type);

    const Delivery& delivery = delegate->deliveries.back();
    EXPECT_EQ(delivery.type, type);
    EXPECT_EQ(delivery.message, m);
    const std::string logLine =
        "内购结束 " + std::to_string(type) + ":outcome-" + std::to_string(type);
    const size_t logged = delivery.logBefore.find(logLine);
    ASSERT_NE(logged, std::string::npos);
    // The search starts at the outcome line, so a match proves that the report line comes after
    // it. Both are in logBefore, so both precede the delegate call.
    EXPECT_NE(delivery.logBefore.find(stepReportLine(json), logged), std::string::npos);
    EXPECT_TRUE(stepArrived(10205, json));
  }
  EXPECT_EQ(delegate->deliveries.size(), 6u);
}

TEST_F(MessageRoutingTest, OtherTypesGoToTheDelegateFirstAndAreNotReported) {
  struct Case {
    int64_t type;
    Dictionary message;
    const char* logLine;
  };
  const Case cases[] = {
      {3100, {{"msg", "order-created"}}, "default 3100:order-created"},
      {3108, {{"msg", "restored"}}, "default 3108:restored"},
      // The support-ready message: no "msg", printed as the null text.
      {2000, {}, "default 2000:(null)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ZQPublicSDK::singleton().sendMsg(c.message, c.type);

    const Delivery& delivery = delegate->deliveries.back();
    EXPECT_EQ(delivery.type, c.type);
    EXPECT_EQ(delivery.message, c.message);
    // Missing from the snapshot but present in the full output: the default line is written after
    // the delegate has been told.
    EXPECT_EQ(delivery.logBefore.find(c.logLine), std::string::npos);
    EXPECT_NE(output.text().find(c.logLine), std::string::npos);
  }
  EXPECT_EQ(output.text().find("game step report."), std::string::npos);
}

TEST_F(MessageRoutingTest, WithoutADelegateOutcomesAreStillLoggedAndReported) {
  ZQPublicSDK::singleton().setDelegate(nullptr);
  ZQPublicSDK::singleton().sendMsg({{"msg", "unheard"}}, 3103);

  // The recording delegate is still alive here, so an empty list shows that the facade let go of
  // it and not that the object had gone.
  EXPECT_TRUE(delegate->deliveries.empty());
  EXPECT_NE(output.text().find("内购结束 3103:unheard"), std::string::npos);
  EXPECT_TRUE(stepArrived(10205, "{\"msg\":\"unheard\"}"));
}

TEST_F(MessageRoutingTest, TheDelegateIsHeldWeakly) {
  // If the facade kept a strong reference, the reset below would not destroy the object and
  // expired() would stay false.
  std::weak_ptr<RecordingDelegate> watched = delegate;
  delegate.reset();
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(ZQPublicSDK::singleton().delegate(), nullptr);

  // Sending after the delegate has expired must still get as far as the log line.
  ZQPublicSDK::singleton().sendMsg({{"msg", "after"}}, 3108);
  EXPECT_NE(output.text().find("default 3108:after"), std::string::npos);
}

}  // namespace
}  // namespace reporttest
