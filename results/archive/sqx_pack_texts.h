#pragma once
#include "services/window_texts.h"

namespace tf {

// The packing runs' own texts (IDS_<n>).
const WindowTexts& SqxPackTexts();

}  // namespace tf
