#include "app/folders.h"

namespace tf {

std::string& ProgramFolder() {
    static std::string folder;
    return folder;
}

std::string& JobFolder() {
    static std::string folder;
    return folder;
}

}  // namespace tf
