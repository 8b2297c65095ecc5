#pragma once
// What tests read of the files the code under test wrote.
// Thread-safety: stateless.

#include <string>
#include <vector>

// The whole file at `path`, byte for byte; empty when it cannot be read.
std::string fileContents(const std::string& path);
// The file's lines, without their line ends; none when it cannot be read.
std::vector<std::string> fileLines(const std::string& path);

// The permission bits (mode & 0777) of `path`; 0 when it does not exist.
unsigned fileMode(const std::string& path);
