#pragma once
#include <QKeySequence>
#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_service.h"
#include "results/result_tree.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace tf {

class ResultWindowParts;
class WindowTranslator;

// What the result window's commands open and change outside the window.
class ResultCommandsHost {
public:
    virtual ~ResultCommandsHost() = default;
    // A search, a save, a load or a file action runs: the commands wait for it.
    virtual bool CommandsBlocked() = 0;
    // The file-action dialogs, modeless, centred over the result window, their count label written.
    virtual void OpenDeleteDialog() = 0;
    virtual void OpenMoveDialog() = 0;
    virtual void OpenArchiveDialog() = 0;
    virtual void OpenExportDialog() = 0;
    virtual void OpenReferenceFolders() = 0;
    // The job window, on its exclude page when asked.
    virtual void ShowJobWindow(bool excludePage) = 0;
    // Adds each entry once, checked, to the job's exclude list; the job is then modified, and saved
    // when Save (a failed save is reported there).
    virtual void AddExcludes(const std::vector<std::string>& entries, bool save) = 0;
    // The viewer library's window over the file; returns when it has closed.
    virtual void ShowInViewer(int language, const std::string& path) = 0;
    // The preference confirmappstart.
    virtual bool ConfirmAppStart() = 0;
    // Opens the file with its associated program; false when it was not opened.
    virtual bool OpenWithAssociatedProgram(const std::string& path) = 0;
    // The folder in the desktop's file manager.
    virtual void OpenFolder(const std::string& folder) = 0;
    // The single-format exports of the export dialog.
    virtual bool RunHtmlExport() = 0;
    virtual int RunXmlExport() = 0;
    // The result window closed: the main window comes back.
    virtual void ResultWindowClosed() = 0;
    virtual void ShowHelpTopic(int topic) = 0;
    // The program the desktop opens the file with (empty for none), and the file's owner.
    virtual std::string AssociatedProgram(const std::string& file) = 0;
    virtual std::string FileOwner(const std::string& file) = 0;
    // The questions and the boxes.
    virtual MessageService& Messages() = 0;
    // The system's mount points, each with a trailing "/".
    virtual std::vector<std::string> MountPoints() = 0;
};

// The result window's own commands: the menus "Datei" (the file actions and closing), "Bearbeiten"
// (the tree search and the views), "Ausnahmenliste", "Export", "Jobs" and "Hilfe", the view items of
// the tree's popup menu, the search panel and the window's keys.
class ResultCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResultCommands)

public:
    ResultCommands(ResultWindowParts& window, ResultCommandsHost& host);
    ~ResultCommands() override;

    // The file actions.
    void Lschen1Click();
    void Umbenennen1Click();
    void Komprimieren1Click();
    void Fensterschlieen1Click();
    // The tree search.
    void Suchen1Click();
    void forwardsearchClick();
    void bustartsearchClick();
    void bunextsearchClick();
    void buclosesearchClick();
    // The views; the popup's view items run these too.
    void InterneAnsicht1Click();
    void ExterneAnsicht1Click();
    void OrdnerimExplorerffnen1Click();
    void KompletteListedrucken1Click();
    // The exclude list, the exports and the job window.
    void Referenzordner1Click();
    void Listeanzeigen1Click();
    void Dateienhinzufgen1Click();
    void Verzeichnishinzufgen1Click();
    void SelektiertesWurzelverzeichnisRoothinzufgen1Click();
    void AlleFormate1Click();
    void JobVerwaltung1Click();
    bool nachHTML1Click();
    int nachXML1Click();
    void ShowHelpTopic(int topic);

    bool ExportOffered() const { return exportOffered_; }
    const std::string& SearchText() const { return searchText_; }
    // The node the next "Weiter" starts from; none when the search starts over.
    NodeRef SearchResumeNode() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildSearchPanel();
    QAction* Item(QMenu* menu, const char* name, void (ResultCommands::*handler)(), const QKeySequence& key = {});
    bool Blocked() const;
    // The first selected node's full path when it is a candidate, else empty.
    std::string SelectedPath() const;
    void Search(NodeRef from, bool next);
    bool Matches(NodeRef ref) const;
    int Ask(const std::string& text, MsgKind kind, MsgButtons buttons);
    std::string Ids(int number) const;
    // The question of the two folder commands about Folder.
    std::string FolderQuestion(const std::string& folder) const;

    ResultWindowParts& window_;
    ResultCommandsHost& host_;
    WindowTranslator* lang_ = nullptr;
    bool exportOffered_ = false;
    std::string searchText_;
    NodeRef resume_;
    uint64_t resumeGeneration_ = 0;

    QAction* forwardsearch_ = nullptr;
    QLineEdit* editsearch_ = nullptr;
    QCheckBox *checkfile_ = nullptr, *checkpath_ = nullptr, *checksize_ = nullptr, *checkdate_ = nullptr,
              *checkwholeword_ = nullptr;
    QPushButton *bustartsearch_ = nullptr, *bunextsearch_ = nullptr, *buclosesearch_ = nullptr;
};

}  // namespace tf
