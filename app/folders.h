#pragma once
#include <string>

namespace tf {

// Folder of the program file with a trailing "/", where the shipped data files lie.
// Set once at start by the main unit; empty until then.
std::string& ProgramFolder();

// $XDG_DATA_HOME/Morvantis Software/Tandriflex/ (created), for files the program folder cannot take.
std::string WritableDataFolder();

// The job folder with a trailing "/": where job file dialogs open and where a job file named
// without a folder goes. Set at start by the main unit; empty until then.
std::string& JobFolder();

}  // namespace tf
