#pragma once
#include <string>

namespace tf {

// Folder of the program file with a trailing "/", where the shipped data files lie. Set once at
// start by the main unit (tests set their own); empty until then.
const std::string& ProgramFolder();
void SetProgramFolder(std::string folder);

// The job folder with a trailing "/": where job file dialogs open and where a job file named
// without a folder goes. Set once at start from the main window's job folder; empty until then.
const std::string& JobFolder();
void SetJobFolder(std::string folder);

// $XDG_DATA_HOME/Morvantis Software/Tandriflex/ (created), for files the program folder cannot take.
std::string WritableDataFolder();

}  // namespace tf
