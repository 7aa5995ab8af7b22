#pragma once
// Files, folders and commands for the payload tests.
#include <string>
#include <vector>

std::string makeTempFolder();
void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
bool fileExists(const std::string& path);
// Every path below folder (files and folders), relative and sorted.
std::vector<std::string> treeOf(const std::string& folder);
// Runs a shell command line; answers its exit status and its standard output.
int runCommand(const std::string& command, std::string* output);
