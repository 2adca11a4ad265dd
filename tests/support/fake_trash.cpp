/*
 * Moves a file into the test's folder under a numbered name, or reports why it was not taken.
 */
#include "fake_trash.h"

#include "services/qkutils.h"

namespace tf::test {

bool FakeTrash::MoveToTrash(const std::string& path, std::string& error) {
    if (refuse.count(path)) {
        error = "the trash is full";
        return false;
    }
    // The count so far is the new file's index: the first becomes "0.trashed". A failed move does
    // not use up a number.
    if (!MoveFileCopyAllowed(path, InTrash(taken.size()))) {
        error = "cannot move into the trash";
        return false;
    }
    taken.push_back(path);
    return true;
}

}  // namespace tf::test
