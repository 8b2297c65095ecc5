#include "host/SarvendelCommandLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Outcome = SarvendelCommandLine::Outcome;

SarvendelCommandLine parse(std::vector<const char*> arguments, std::optional<std::string> home = "/home/p") {
  arguments.insert(arguments.begin(), "Sarvendel");
  return SarvendelCommandLine::parse(static_cast<int>(arguments.size()), arguments.data(), home);
}

TEST(SarvendelCommandLineTest, ReadsTheOptions) {
  const SarvendelCommandLine line =
      parse({"--transcript", "t.log", "--device", "/tmp/d", "--game-script", "s.jsonl"});
  EXPECT_EQ(line.outcome, Outcome::kRun);
  EXPECT_EQ(line.device, "/tmp/d");
  EXPECT_EQ(line.gameScript, "s.jsonl");
  EXPECT_EQ(line.transcript, "t.log");
}

TEST(SarvendelCommandLineTest, DefaultsToTheDeviceUnderHome) {
  const SarvendelCommandLine line = parse({});
  EXPECT_EQ(line.outcome, Outcome::kRun);
  EXPECT_EQ(line.device, "/home/p/.sarvendel/device");
  EXPECT_EQ(line.gameScript, "");
  EXPECT_EQ(line.transcript, "");
}

TEST(SarvendelCommandLineTest, HelpWinsOverWhatFollows) {
  EXPECT_EQ(parse({"--help"}).outcome, Outcome::kHelp);
  EXPECT_EQ(parse({"--device", "d", "--help", "--bogus"}).outcome, Outcome::kHelp);
  EXPECT_NE(SarvendelCommandLine::usage().find("--game-script FILE"), std::string::npos);
}

TEST(SarvendelCommandLineTest, RefusesUnknownOptionsAndMissingValues) {
  struct Case {
    std::vector<const char*> arguments;
    std::string error;
  };
  const Case cases[] = {
      {{"--verbose"}, "unknown option --verbose"},
      {{"game.jsonl"}, "unknown option game.jsonl"},
      {{"--device"}, "option --device needs a value"},
      {{"--game-script", ""}, "option --game-script needs a value"},
      {{"--transcript", "--device", "d"}, "option --transcript needs a value"},
  };
  for (const Case& c : cases) {
    const SarvendelCommandLine line = parse(c.arguments);
    EXPECT_EQ(line.outcome, Outcome::kError) << c.error;
    EXPECT_EQ(line.error, c.error);
  }
  const SarvendelCommandLine homeless = parse({}, std::nullopt);
  EXPECT_EQ(homeless.outcome, Outcome::kError);
  EXPECT_NE(homeless.error.find("--device"), std::string::npos);
  EXPECT_EQ(parse({"--device", "d"}, std::nullopt).outcome, Outcome::kRun);
}

}  // namespace
