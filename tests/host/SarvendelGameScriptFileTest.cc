// A game script the app cannot read is refused before the SDK starts: nothing of the device is
// touched and the exit status is 2.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/host/SarvendelAppRun.h"

namespace {

TEST(SarvendelGameScriptFileTest, AnUnreadableScriptExits2BeforeTheSDKStarts) {
  SarvendelAppRun app(nullptr);
  std::filesystem::create_directories(app.folder() + "/a-folder.jsonl");
  const struct {
    std::string script;
    std::string reason;
  } cases[] = {
      {app.folder() + "/no-such-script.jsonl", "No such file or directory"},
      {app.folder() + "/a-folder.jsonl", "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string device = app.folder() + "/fresh-device";
    const AppRunResult result = app.run({"--device", device, "--game-script", c.script});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("Sarvendel: cannot read the game script " + c.script + ": " + c.reason),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(device));  // the device was never opened
  }
}

}  // namespace
