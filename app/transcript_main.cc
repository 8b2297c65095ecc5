// sarvendel-transcript FILE: the transcript of a Sarvendel run as a person reads it, one line
// per message the game received (its type named, success, result) and per at-once answer.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "host/SarvendelTranscriptSummary.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fprintf(argc == 2 ? stdout : stderr, "usage: sarvendel-transcript FILE\n");
    return argc == 2 ? 0 : 2;
  }
  std::ifstream file(argv[1]);
  if (!file) {
    std::fprintf(stderr, "sarvendel-transcript: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty()) std::cout << SarvendelTranscriptSummary::describeLine(line) << '\n';
  }
  return 0;
}
