/*
 * Adds or drops one trailing slash, leaving a path that already has the wanted form unchanged.
 */
#include "platform/folder_path.h"

namespace tf {

std::string AddBackslash(const std::string& s) {
    if (s.empty() || s.back() == '/')
        return s;
    return s + "/";
}

std::string RemoveBackslash(const std::string& s) {
    if (s.size() <= 1 || s.back() != '/')
        return s;
    return s.substr(0, s.size() - 1);
}

}  // namespace tf
