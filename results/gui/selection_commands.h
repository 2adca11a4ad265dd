#pragma once
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "results/result_tree.h"

class QMenu;

namespace tf {

class JobDialogs;
class MessageService;
class ResultWindowParts;
class WindowTranslator;

// What the selection commands reach outside the result window.
class SelectionEnvironment {
public:
    virtual ~SelectionEnvironment() = default;
    // The folder browser and the input boxes.
    virtual JobDialogs& Dialogs() = 0;
    // The questions and the error boxes.
    virtual MessageService& Messages() = 0;
    // The system's mount points, each with a trailing "/"; read anew for every command that needs them.
    virtual std::vector<std::string> MountPoints() = 0;
    // A search, a save, a load or a file action runs: the commands wait for it.
    virtual bool CommandsBlocked() = 0;
};

// The result window's menu "Selektierung" and the submenu "Selektion" of its tree's popup menu:
// commands that check or uncheck many files at once by one rule. Every command asks its question
// (if any), runs its rule over the tree and ends with the window's selection summary.
class SelectionCommands final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectionCommands)

public:
    // Adds the menu to the window's menu bar and the submenu to Popup.
    SelectionCommands(ResultWindowParts& window, QMenu* popup, SelectionEnvironment& environment);
    ~SelectionCommands() override;

    // The menu "Selektierung", for the window's further items.
    QMenu* Menu() const { return menu_; }

    // The folder of the tree's focused node when it is a candidate, else empty.
    std::string FocusedFolder() const;
    // The folder browser: an existing folder chosen (without a trailing "/", as the dialog gives
    // it; never lower-cased) also becomes LastBrowsedFolder. Empty on Cancel or for a folder that
    // does not exist, and LastBrowsedFolder stays.
    std::string BrowseFolder();
    const std::string& LastBrowsedFolder() const { return lastBrowsedFolder_; }
    void ClearLastBrowsedFolder() { lastBrowsedFolder_.clear(); }

    // The commands, named after their menu items.
    void Alleselektieren2Click();
    void Keinenselektieren2Click();
    void Auswahlumkehren1Click();
    void Alleausserdenerstenselektieren1Click();
    void Alleausserdenletztenselektieren1Click();
    void AlleausdieserGruppeselektieren1Click();
    void AlleausdieserGruppeDEselektieren1Click();
    void AlleDateienausdieserGruppeauerderausgewhlten1Click();
    void AlleDateienausdieserGruppeDEselektierenauerderausgewhlten1Click();
    void AlleDateienmitdieserDateiendung1Click();
    void AlleDateienmitderDateiendung1Click();
    void AlleDateienmitfolgendemNamensteil1Click();
    void AlleDateienmitfolgendemNamensteilDEselektieren2Click();
    void AlleDateienmitgleicherDateigre1Click();
    void AlleDateienmitgleicherDateigreDEselektieren1Click();
    void AlleDateienselektierendieimfolgendenPfadliegen1Click();
    void AlleDateienDEselektierendieimfolgendenPfadliegen1Click();
    void AlleDateienausdiesemPfad1Click();
    void AlleDateienausdiesemPfadDEselektieren2Click();
    void AlleDateienausdiesemPfadinklUnterverzeichnisse2Click();
    void AlleDateienausdiesemPfadinklUnterverzeichnisseDEselektieren1Click();
    void AlleDateienausdiesemHauptverzeichnisRoot1Click();
    void AlleDateienausdiesemHauptverzeichnisRootDEselektieren1Click();
    void AlleDateienderenPfadfolgendesenthlt1Click();
    void AlleDateienDEselektierenderenPfadfolgendesenthlt1Click();
    void AlleDateienmitgleichemDatum1Click();
    void AlleDateienmitgleichemDatumDEselektieren1Click();
    void AlleDateienausdiesemPfadselektieren1Click();
    void AlleDateienausdiesemPfadDEselektierenCtrlP1Click();

private:
    void BuildMenus(QMenu* popup);
    // Row: the command's place in the table of commands.
    void Run(int row);
    void Operate(int row);
    NodeRef FocusedNode() const;
    std::string Ids(int number) const;
    SelectionEnvironment& Environment() const;

    ResultWindowParts& window_;
    QMenu* menu_ = nullptr;
    WindowTranslator* lang_ = nullptr;
    SelectionEnvironment& environment_;
    std::string lastBrowsedFolder_;
};

}  // namespace tf
