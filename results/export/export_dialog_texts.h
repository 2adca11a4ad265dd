#pragma once
#include "services/window_texts.h"

namespace tf {

// The export dialog's own texts: the captions of its controls and its messages (IDS_<n>).
const WindowTexts& ExportDialogTexts();

}  // namespace tf
