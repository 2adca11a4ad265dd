#pragma once
#include <vector>

#include "platform/drives.h"

class QWidget;

namespace tf {

struct JobSettings;

// The preferences pages the job window opens.
enum class PreferencesPage { Xml, Paths };

// What the job window needs of the rest of the program. The program implements it; tests fake it.
class JobFormHost {
public:
    virtual ~JobFormHost() = default;

    // The drives the drive buttons add.
    virtual std::vector<Drive> Drives() = 0;
    // The search of a checked job and everything that follows it; the job window is hidden by then.
    virtual void RunSearch(const JobSettings& job) = 0;
    // The job window was left with Abort.
    virtual void ShowMainWindow() = 0;
    // A help topic the user asked for; a missing help file is reported in a box.
    virtual void ShowHelpTopic(QWidget* window, int topic) = 0;
    // A topic the window opens by itself: a missing help file only goes into the step log.
    virtual void ShowHintTopic(QWidget* window, int topic) = 0;
    virtual void ShowPreferencesPage(PreferencesPage page) = 0;
};

}  // namespace tf
