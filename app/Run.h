#pragma once
// What the mechmorph binary does with its command line.
#include <string>
#include <vector>

namespace mm::app {

/// Runs the program for these arguments (without the program name); returns the exit status.
int RunMechmorph(const std::vector<std::string>& args);

}  // namespace mm::app
