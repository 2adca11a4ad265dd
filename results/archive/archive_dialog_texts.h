#pragma once
#include <array>

#include "services/window_texts.h"

namespace tf {

// The own texts of the archive dialog, the archive file chooser and the packing progress window.
const WindowTexts& ZipDialogTexts();
const WindowTexts& ZipFormTexts();
const WindowTexts& CompProgTexts();

// The four entries of the speed choice, level 0 to 3.
const std::array<TextPair, 4>& SpeedEntries();

}  // namespace tf
