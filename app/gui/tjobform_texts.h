#pragma once
#include "services/window_texts.h"

namespace tf {

// The job window's own texts in both languages: captions by object name and its message texts.
WindowTexts JobFormTexts();

// Message texts of the job window.
enum JobFormText : int {
    kJobSaveFailed = 1,    // followed by the file name
    kJobLineBreak = 2,     // followed by the text in question
};

}  // namespace tf
