#pragma once
#include <string>

namespace tf {

// S with a trailing "/" (an empty S stays empty).
std::string AddBackslash(const std::string& s);
// S without its trailing "/"; the root folder "/" stays "/".
std::string RemoveBackslash(const std::string& s);

}  // namespace tf
