#pragma once
#include "app/search/protected_folders.h"
#include "app/search/search.h"
#include "platform/drives.h"
#include "platform/file_reader.h"

class QWidget;

namespace tf {

class PowerOff;
class PowerStatus;
class ScreenSaver;
class SearchObserver;

// The preferences pages the job window opens.
enum class PreferencesPage { Xml, Paths };

// What the job window needs from the main window and the other windows: the program's main window
// implements it, tests fake it. Everything but the devices of a search has a do-nothing default.
class JobFormHost {
public:
    virtual ~JobFormHost() = default;

    // The devices a search runs with.
    virtual SearchObserver& Observer() = 0;
    virtual PowerStatus& Power() = 0;
    virtual ScreenSaver& Saver() = 0;
    virtual PowerOff& Shutdown() = 0;
    virtual FileReader& Reader() { return SystemFileReader(); }
    virtual MountTable Mounts() { return MountTable::ReadSystem(); }
    // The drives the drive buttons add.
    virtual std::vector<Drive> Drives() { return ListDrives(); }

    // Everything a search reads besides the job: the preferences, the export dialog's
    // automatic-export box, the command-line flags, the main window's caption, the system's name.
    virtual void FillSearchContext(SearchContext& context) { (void)context; }
    // Switches the export dialog's automatic-export box on.
    virtual void SetAutoExport() {}
    // Before a search: the report emptied, the progress panel and the main window shown.
    virtual void BeforeSearch() {}
    // Around the run, so that Esc reaches the search and the main window keeps its result.
    virtual void SearchStarted(Search& search) { (void)search; }
    virtual void SearchFinished(Search& search) { (void)search; }
    // After a search that did not fail: the results button enabled.
    virtual void EnableResults() {}
    // After every search, failed or not: the progress panel hidden.
    virtual void HideProgress() {}
    // The job window was left with Abort.
    virtual void ShowMainWindow() {}
    // The main window's regular close, after the system accepted to power off.
    virtual void CloseForShutdown() {}

    virtual void ShowHelpTopic(QWidget* window, int topic) { (void)window; (void)topic; }
    virtual void ShowPreferencesPage(PreferencesPage page) { (void)page; }
};

}  // namespace tf
