// The player runs the game one step per frame of the host's loop; waits and time-outs are
// frames scheduled on the host's clock. A fake host keeps the frames and a clock of its own.

#include "runtime/GameScriptPlayer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

using runtime::GameScript;

// Nothing runs by itself: scheduled frames pile up until a test calls a run method, and time moves
// only when the test sets now.
struct FakeHost {
  struct Frame {
    UnityFrameFunction function;
    void* data;
    uint64_t ticket;
  };
  double now = 0;
  std::multimap<double, Frame> frames;  // by due time, in scheduling order
  std::vector<std::string> calls;       // "operation" of each call, "event NAME", "report ...", "finish N"

  // Runs the next frame due by now; false when none is.
  bool runFrame() {
    // A frame due exactly at now counts as due: a 2.5 s wait begun at 0 ends once now is 2.5.
    if (frames.empty() || frames.begin()->first > now) return false;
    // Copied out and erased before the call, so the function can schedule further frames into the
    // map while this one is already gone from it.
    const Frame frame = frames.begin()->second;
    frames.erase(frames.begin());
    frame.function(frame.data, frame.ticket);
    return true;
  }
  void runFrames(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(runFrame()) << "frame " << i;
  }
  // Also runs frames that the running ones schedule without delay; those with a later due time
  // stay until now is moved.
  void runAll() {
    while (runFrame()) {
    }
  }
};

// The table's captureless lambdas reach the current fake through this pointer, so it must be set
// before any of them runs.
FakeHost* host = nullptr;

const UnityHostTable kTable = {
    .context = nullptr,
    .callClassOperation = [](void*, const char*, const char*, const char* argument, UnityTextSink answer, void* sink) {
      // Records the JSON argument, not the class or operation name, so a call shows up as
      // ["f_a",{}].
      host->calls.push_back(argument);
      // The answer is two quote characters, which is an empty JSON text and not an empty answer.
      answer(sink, "\"\"");
      return 0;
    },
    .postDeviceEvent =
        [](void*, const char* name, const char*, UnityTextSink, void*) {
          host->calls.push_back(std::string("event ") + name);
          return 0;
        },
    .createWindow = [](void*) {},
    .showWindow = [](void*) {},
    .log = [](void*, const char*) {},
    .report = [](void*, const char* line) { host->calls.push_back(std::string("report ") + line); },
    .finish = [](void*, int code) { host->calls.push_back("finish " + std::to_string(code)); },
    .scheduleFrame =
        [](void*, double delay, UnityFrameFunction function, void* data, uint64_t ticket) {
          // A multimap inserts equal keys behind those already there, so frames due at the same
          // time run in the order they were scheduled.
          host->frames.emplace(host->now + delay, FakeHost::Frame{function, data, ticket});
        },
};

class GameScriptPlayerTest : public ::testing::Test {
 protected:
  GameScriptPlayerTest() { host = &fake_; }
  ~GameScriptPlayerTest() override { host = nullptr; }

  // The text must be a valid script, since std::get throws on a parse error. A second call
  // destroys the earlier player before building the new one.
  runtime::GameScriptPlayer& play(const std::string& text) {
    auto script = runtime::parseGameScript(text);
    player_.emplace(std::move(std::get<GameScript>(script)), &kTable, inbox_, transcript_,
                    [this] { ++ended_; });
    player_->start();
    return *player_;
  }
  void receive(int64_t type) {
    inbox_.received(type, "");
    // Told only after the inbox has the message, so that the player can find it there.
    player_->messageArrived();
  }

  FakeHost fake_;
  runtime::GameInbox inbox_;
  runtime::Transcript transcript_;
  // Declared after the inbox and the transcript it is given, so it is destroyed before them.
  std::optional<runtime::GameScriptPlayer> player_;
  int ended_ = 0;
};

TEST_F(GameScriptPlayerTest, EachStepRunsInAFrameOfItsOwnAndTheGameEndsAfterTheLast) {
  play("{\"callAtOnce\": \"f_a\"}\n{\"call\": \"f_b\"}\n{\"event\": \"enterBackground\"}\n");
  EXPECT_TRUE(fake_.calls.empty());  // nothing inside start()
  fake_.runFrames(1);
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{R"(["f_a",{}])"}));
  fake_.runFrames(2);
  EXPECT_EQ(fake_.calls.back(), "event enterBackground");
  EXPECT_EQ(ended_, 0);
  // Three steps use three frames; the end is reported in a fourth, which leaves nothing scheduled.
  fake_.runFrames(1);
  EXPECT_EQ(ended_, 1);
  EXPECT_TRUE(fake_.frames.empty());
}

TEST_F(GameScriptPlayerTest, AWaitIsAFrameThatMuchLater) {
  play("{\"wait\": 2.5}\n{\"call\": \"f_after\"}\n");
  fake_.runAll();
  EXPECT_TRUE(fake_.calls.empty());
  fake_.now = 2.4;
  fake_.runAll();
  EXPECT_TRUE(fake_.calls.empty());
  fake_.now = 2.5;
  fake_.runAll();
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{R"(["f_after",{}])"}));
  EXPECT_EQ(ended_, 1);
}

TEST_F(GameScriptPlayerTest, AWaitForEndsInTheFrameAfterItsMessageAndItsTimeOutIsThenVoid) {
  play("{\"waitFor\": 1000, \"timeout\": 5}\n{\"call\": \"f_next\"}\n{\"waitFor\": 2000, \"timeout\": 10}\n");
  fake_.runAll();
  receive(3001);  // another type does not end it
  fake_.runAll();
  EXPECT_TRUE(fake_.calls.empty());
  receive(1000);
  fake_.runAll();
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{R"(["f_next",{}])"}));

  // The first wait's time-out falls while the second waits: only the second's counts.
  fake_.now = 5;
  // Both waits began at time 0, so their time-outs fall at 5 and 10, and only the void one is due
  // here.
  fake_.runAll();
  EXPECT_EQ(fake_.calls.size(), 1u);
  receive(2000);
  fake_.runAll();
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(fake_.calls.size(), 1u);
}

TEST_F(GameScriptPlayerTest, AMessageThatCameBeforeTheWaitForEndsItAtOnce) {
  play("{\"call\": \"f_login\"}\n{\"waitFor\": 1000}\n");
  // Arrives before any frame has run, so even f_login is still to come; the inbox keeps the
  // message until the wait looks for it.
  receive(1000);
  fake_.runAll();
  EXPECT_EQ(ended_, 1);
}

TEST_F(GameScriptPlayerTest, ATimedOutWaitForIsReportedAndEndsTheProcess) {
  play("{\"waitFor\": 1000, \"timeout\": 3}\n{\"call\": \"f_never\"}\n");
  fake_.runAll();
  fake_.now = 3;
  fake_.runAll();
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"report game script line 1: no message of type 1000 within 3 s",
                                                   "finish 3"}));
  // A time-out does not count as the script's end: the end callback stays uncalled and f_never is
  // not run.
  EXPECT_EQ(ended_, 0);
}

TEST_F(GameScriptPlayerTest, StopEndsTheScriptAndTerminateEndsItWithoutQuitting) {
  runtime::GameScriptPlayer& player = play("{\"waitFor\": 1000}\n{\"call\": \"f_never\"}\n");
  fake_.runAll();
  player.stop();
  receive(1000);
  // Well past the default time-out of 30 s, so a wait that survived stop() would show up here as a
  // report and a finish.
  fake_.now = 60;
  fake_.runAll();
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_EQ(ended_, 0);

  // Replaces the stopped player, so the reference taken above must not be used from here on.
  play("{\"event\": \"terminate\"}\n{\"call\": \"f_never\"}\n");
  fake_.runAll();
  EXPECT_EQ(fake_.calls, (std::vector<std::string>{"event terminate"}));
  EXPECT_EQ(ended_, 0);
}

}  // namespace
