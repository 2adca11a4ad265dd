#pragma once
#include <string>

namespace sqx {

// The shell script in front of a self-extracting archive: it prints Title and Comment (lines
// separated by CR LF or LF), then unpacks the ZIP data behind it into the folder named as its
// argument (the current folder without one) with bsdtar or unzip, keeping files that exist.
// Language 0 gives the script's own messages in German, any other value in English.
std::string SfxScript(const std::string& title, const std::string& comment, int language);

}  // namespace sqx
