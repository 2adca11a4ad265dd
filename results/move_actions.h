#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_layer.h"
#include "results/file_actions.h"

namespace tf {

inline constexpr const char* kMoveJournalName = "TF_Content.txt";

// The counter text of the move dialog as a whole number; an empty or bad text counts as 1.
int32_t MoveCounterStart(const std::string& text);

// How clashes in the destination are solved: Destination + Prefix + counter + "_" + name, the
// counter from CounterStart up, for every clashing file anew.
struct MoveNaming {
    std::string Destination;  // with a trailing "/"
    std::string Prefix;
    int32_t CounterStart = 1;
};

// Moves the file into the destination under its own name, or under the first free counter name
// when that exists; never replaces a file. Target holds the name it got.
FileResult MoveIntoFolder(FileLayer& files, const MarkedFile& file, const MoveNaming& naming);

// The path a typed new name stands for: a name or relative path lies in the file's own folder. A
// typed text that begins with the folder as shown (the folder's bytes decoded for display) keeps the
// folder's own bytes, so that a folder whose name is not valid UTF-8 is not taken for another one.
std::string NewNamePath(const std::string& oldPath, const std::string& typed);

// Renames (or moves) the file to NewPath, never replacing a file.
FileResult RenameFile(FileLayer& files, const MarkedFile& file, const std::string& newPath);

// The journal "TF_Content.txt" of a move into one folder: the lines of the journal found there, an
// empty line, the header "Created by Tandriflex - Date: " + date and time and an empty line, then
// "source -> target" per moved file. Written whole, with CRLF line ends, replacing the old one
// atomically.
class MoveJournal {
public:
    // Reads the journal in Destination. False when one exists that cannot be read: it is then never
    // replaced.
    bool Begin(const std::string& destination, const std::string& dateTime);
    void Add(const std::string& source, const std::string& target);
    bool Write() const;

    const std::string& FileName() const { return fileName_; }
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::string fileName_;
    std::vector<std::string> lines_;
    bool readable_ = false;
};

}  // namespace tf
