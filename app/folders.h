#pragma once
#include <string>

namespace tf {

// Folder of the program file with a trailing "/", where the shipped data files lie.
// Set once at start by the main unit; empty until then.
std::string& ProgramFolder();

}  // namespace tf
