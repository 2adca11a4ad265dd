/*
 * Offers menu commands that set or clear the check marks of files in the result tree by position,
 * name, size, folder or date. One table describes the commands, and a command is known everywhere
 * by its row in it: BuildMenus() binds the row to a menu action, and the click handlers pass it as
 * a literal. Both ways meet in Run(), which checks that commands are allowed, asks the question if
 * there is one, lets Operate() do the marking, reports a failure and refreshes the summary. The
 * texts are keyed by the item names and numbers of the same table, so a change to a row has to be
 * carried into the texts and handlers.
 */
#include "results/gui/selection_commands.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeView>
#include <array>

#include "app/gui/job_dialogs.h"
#include "platform/drives.h"
#include "platform/message_service.h"
#include "results/gui/result_tree_model.h"
#include "results/gui/result_window_parts.h"
#include "results/selection.h"
#include "services/atomic_file.h"
#include "services/dialog_texts.h"
#include "services/gui/window_translator.h"
#include "services/processlog.h"
#include "services/steplog.h"

namespace tf {

namespace {

// The tree model logs under the same unit name with steps 23 to 25, so a new step number here has
// to avoid those if log lines are to stay distinguishable.
constexpr const char* kUnit = "resdlg";
constexpr const char* kUnexpectedEnd = "Error: Unexpected End";

// Which files a command touches; whether they are ticked or cleared is mostly a matter of
// Command::Checked, so one rule serves a pair of rows. Extension, Size, Date, the Group rules, the
// This rules and Root start from the focused row, NamePart, PathPart and ChosenFolder from a
// dialog. A new value needs its case in Operate().
enum class Rule {
    All,
    Toggle,
    AllButFirst,
    AllButLast,
    Group,
    GroupOthers,
    Extension,
    NamePart,
    Size,
    ChosenFolder,
    ThisFolder,
    ThisFolderAndBelow,
    Root,
    PathPart,
    Date,
};

// Where a failure is told besides the step log.
enum class Report { StepLogOnly, Box, ProcessLog };

// The menu an item sits in.
enum Place : int { TopMenu, Position, FileName, FileSize, FilePath, FileDate, Popup, PlaceCount };

// Indexed by Place, so the order has to follow that enum. The names become the object names of the
// menus and are also the keys of their captions in SelectionTexts(), so a name changed here has to
// change there too.
constexpr std::array<const char*, PlaceCount> kPlaceNames = {
    "Selektierung1", "KriteriumAnordnung1", "KriteriumDateiname1", "KriteriumDateigre1",
    "KriteriumDateipfad1", "KriteriumDateidatum1", "Selektion1",
};

// One menu command as plain data. The rows are filled by position, so a field inserted in the
// middle shifts the values of every row after it.
struct Command {
    // Object name of the action and key of its caption. The click handler of the row bears the
    // same name with Click added.
    const char* Item;
    const char* German;
    const char* English;
    // A Qt key combination as an int, or 0 for a command without a shortcut.
    int Key;
    Rule How;
    // The mark to write. AllButFirst and AllButLast do not read it, as their functions take no
    // such argument.
    bool Checked;
    int Question;  // IDS_ number of the question first asked, or 0
    int Step;      // of the summary
    // Step log number written when the marking throws. Each command has its own, except that the
    // two popup rows share 49 and 50 with the folder commands they repeat.
    int FailStep;
    // Read only when FailReport is Box or ProcessLog, so a row with 0 has to stay at StepLogOnly.
    int FailText;  // IDS_ number, or 0
    Report FailReport;
    Place In;
};

// Every command of the menu, in menu order; the handlers at the end index this table.
const Command kCommands[] = {
    {"Alleselektieren2", "Alle selektieren", "Select all", int(Qt::CTRL | Qt::Key_A), Rule::All, true, 2, 12017, 37, 5,
     Report::Box, TopMenu},
    {"Keinenselektieren2", "Keinen selektieren", "Unselect all", 0, Rule::All, false, 6, 12016, 38, 9, Report::Box,
     TopMenu},
    {"Auswahlumkehren1", "Auswahl umkehren", "Toggle selection", 0, Rule::Toggle, false, 363, 12015, 39, 99,
     Report::ProcessLog, TopMenu},
    {"Alleausserdenerstenselektieren1", "Alle Dateien außer der ersten selektieren",
     "Select all files except every first of each group", 0, Rule::AllButFirst, true, 0, 12014, 40, 0,
     Report::StepLogOnly, Position},
    {"Alleausserdenletztenselektieren1", "Alle Dateien außer der letzten selektieren",
     "Select all files except every last of each group", 0, Rule::AllButLast, true, 0, 12013, 41, 0,
     Report::StepLogOnly, Position},
    {"AlleausdieserGruppeselektieren1", "Alle aus dieser Gruppe selektieren", "Select all files of this group",
     int(Qt::ALT | Qt::Key_G), Rule::Group, true, 0, 12012, 45, 96, Report::ProcessLog, Position},
    {"AlleausdieserGruppeDEselektieren1", "Alle aus dieser Gruppe DEselektieren", "Unselect all files of this group",
     int(Qt::CTRL | Qt::Key_G), Rule::Group, false, 0, 12011, 46, 111, Report::ProcessLog, Position},
    {"AlleDateienausdieserGruppeauerderausgewhlten1",
     "Alle Dateien aus dieser Gruppe selektieren außer der ausgewählten Datei",
     "Select all files in this group apart from the marked file", 0, Rule::GroupOthers, true, 0, 12001, 55, 105,
     Report::ProcessLog, Position},
    {"AlleDateienausdieserGruppeDEselektierenauerderausgewhlten1",
     "Alle Dateien aus dieser Gruppe DEselektieren außer der ausgewählten Datei",
     "Unselect all files in this group apart from the marked file", 0, Rule::GroupOthers, false, 0, 12002, 57, 114,
     Report::ProcessLog, Position},
    {"AlleDateienmitdieserDateiendung1", "Alle Dateien mit dieser Dateiendung selektieren",
     "Select all files with this extension", int(Qt::ALT | Qt::Key_D), Rule::Extension, true, 0, 12020, 58, 0,
     Report::StepLogOnly, FileName},
    {"AlleDateienmitderDateiendung1", "Alle Dateien mit der Dateiendung DEselektieren",
     "Unselect all files with this extension", int(Qt::CTRL | Qt::Key_D), Rule::Extension, false, 0, 12021, 60, 0,
     Report::StepLogOnly, FileName},
    {"AlleDateienmitfolgendemNamensteil1", "Alle Dateien mit folgendem Namensteil selektieren...",
     "Select all files with part of file name like...", 0, Rule::NamePart, true, 0, 12004, 53, 406,
     Report::ProcessLog, FileName},
    {"AlleDateienmitfolgendemNamensteilDEselektieren2", "Alle Dateien mit folgendem Namensteil DEselektieren...",
     "Unselect all files with part of file name like...", 0, Rule::NamePart, false, 0, 12003, 54, 407,
     Report::ProcessLog, FileName},
    {"AlleDateienmitgleicherDateigre1", "Alle Dateien mit gleicher Dateigröße selektieren",
     "Select all files with the same file size", 0, Rule::Size, true, 0, 12022, 61, 0, Report::StepLogOnly,
     FileSize},
    {"AlleDateienmitgleicherDateigreDEselektieren1", "Alle Dateien mit gleicher Dateigröße DEselektieren",
     "Unselect all files with same file size", 0, Rule::Size, false, 0, 12023, 63, 0, Report::StepLogOnly, FileSize},
    {"AlleDateienselektierendieimfolgendenPfadliegen1", "Alle Dateien selektieren, die im folgenden Pfad liegen...",
     "Select all files in path...", 0, Rule::ChosenFolder, true, 0, 12010, 47, 125, Report::ProcessLog, FilePath},
    {"AlleDateienDEselektierendieimfolgendenPfadliegen1",
     "Alle Dateien DEselektieren, die im folgenden Pfad liegen...", "Unselect all files in path...", 0,
     Rule::ChosenFolder, false, 0, 12009, 48, 130, Report::ProcessLog, FilePath},
    {"AlleDateienausdiesemPfad1", "Alle Dateien aus diesem Pfad selektieren", "Select all files in this directory",
     int(Qt::ALT | Qt::Key_P), Rule::ThisFolder, true, 0, 12008, 49, 93, Report::ProcessLog, FilePath},
    {"AlleDateienausdiesemPfadDEselektieren2", "Alle Dateien aus diesem Pfad DEselektieren",
     "Unselect all files in this directory", int(Qt::CTRL | Qt::Key_P), Rule::ThisFolder, false, 0, 12007, 50, 117,
     Report::ProcessLog, FilePath},
    {"AlleDateienausdiesemPfadinklUnterverzeichnisse2",
     "Alle Dateien aus diesem Pfad inkl. Unterverzeichnisse selektieren",
     "Select all files in this directory including all subdirectories", int(Qt::Key_F9),
     Rule::ThisFolderAndBelow, true, 0, 12006, 51, 108, Report::ProcessLog, FilePath},
    {"AlleDateienausdiesemPfadinklUnterverzeichnisseDEselektieren1",
     "Alle Dateien aus diesem Pfad inkl. Unterverzeichnisse DEselektieren",
     "Unselect all files in this directory including all subdirectories", int(Qt::ALT | Qt::Key_F9),
     Rule::ThisFolderAndBelow, false, 0, 12005, 52, 120, Report::ProcessLog, FilePath},
    {"AlleDateienausdiesemHauptverzeichnisRoot1", "Alle Dateien aus diesem Hauptverzeichnis (Root) selektieren",
     "Select all files in this root directory", 0, Rule::Root, true, 0, 14020, 6758, 0, Report::StepLogOnly,
     FilePath},
    {"AlleDateienausdiesemHauptverzeichnisRootDEselektieren1",
     "Alle Dateien aus diesem Hauptverzeichnis (Root) DEselektieren", "Unselect all files within this root directory",
     0, Rule::Root, false, 0, 14043, 6799, 0, Report::StepLogOnly, FilePath},
    {"AlleDateienderenPfadfolgendesenthlt1", "Alle Dateien selektieren, deren Pfad folgendes enthält...",
     "Select all files with part of file path like...", 0, Rule::PathPart, true, 0, 12914, 535, 0,
     Report::StepLogOnly, FilePath},
    {"AlleDateienDEselektierenderenPfadfolgendesenthlt1", "Alle Dateien DEselektieren, deren Pfad folgendes enthält...",
     "Unselect all files with part of file path like...", 0, Rule::PathPart, false, 0, 12944, 595, 0,
     Report::StepLogOnly, FilePath},
    {"AlleDateienmitgleichemDatum1", "Alle Dateien mit gleichem Datum selektieren",
     "Select all files with the same date", 0, Rule::Date, true, 0, 12024, 64, 0, Report::StepLogOnly, FileDate},
    {"AlleDateienmitgleichemDatumDEselektieren1", "Alle Dateien mit gleichem Datum DEselektieren",
     "Unselect all files with same file date", 0, Rule::Date, false, 0, 12025, 66, 0, Report::StepLogOnly, FileDate},
    // The popup's two items run the folder commands above under their own captions.
    {"AlleDateienausdiesemPfadselektieren1", "Alle Dateien aus diesem Pfad selektieren (Alt-P)",
     "Select all files in this directory Alt-P", 0, Rule::ThisFolder, true, 0, 12008, 49, 93, Report::ProcessLog,
     Popup},
    {"AlleDateienausdiesemPfadDEselektierenCtrlP1", "Alle Dateien aus diesem Pfad DEselektieren Strg-P",
     "Unselect all files in this directory Ctrl-P", 0, Rule::ThisFolder, false, 0, 12007, 50, 117,
     Report::ProcessLog, Popup},
};

// Collects the German and English wording for the translator. Any number that a row names as
// Question or FailText needs an entry here, and so do the three that Operate() uses directly: 489
// for the input box caption, 490 and 1005 for its prompts.
WindowTexts SelectionTexts() {
    WindowTexts t;
    t.Caption("Selektierung1", "Selektierung", "Selection")
        .Caption("KriteriumAnordnung1", "Kriterium Anordnung", "Criteria position")
        .Caption("KriteriumDateiname1", "Kriterium Dateiname", "Criteria file name")
        .Caption("KriteriumDateigre1", "Kriterium Dateigröße", "Critera file size")
        .Caption("KriteriumDateipfad1", "Kriterium Dateipfad", "Criteria file path")
        .Caption("KriteriumDateidatum1", "Kriterium Dateidatum", "Criteria file date")
        .Caption("Selektion1", "Selektion", "Selection");
    // Taking the captions from the table means that a new command row brings its own wording
    // along.
    for (const auto& c : kCommands)
        t.Caption(c.Item, c.German, c.English);
    t.Ids(2, "Sind Sie sicher, daß Sie ALLE Dateien selektieren wollen?",
          "Are you sure that you want to select all files?")
        .Ids(6, "Sind Sie sicher, daß Sie alle Datei DEselektieren wollen?",
             "Are you sure, that you want to unselect all files?")
        .Ids(363, "Wollen Sie wirklich alle Selektierungen umschalten?", "Do you really want to toggle all tick marks?")
        .Ids(489, "Selektierung", "Selection")
        .Ids(490, "Teil des Dateinamens eingeben:", "Enter part of file name:")
        .Ids(1005, "Teil des Verzeichnisnamens eingeben:", "Enter part of directory name:")
        .Ids(5, "Fehler beim Selektieren aller Dateien!", "Error when selecting all files!")
        .Ids(9, "Fehler beim Deselektieren aller Dateien!", "Error when deselecting all files.")
        .Ids(99, "Fehler: Umkehrung aller Selektierungen fehlerhaft", "Error when toggle all selections.")
        .Ids(96, "Fehler: Selektieren aller Dateien aus einer Gruppe schlug fehl",
             "Error when selecting all files of a group.")
        .Ids(111, "Fehler: Deselektieren aller Dateien aus einer Gruppe schlug fehl",
             "Error when deselecting all files of a group.")
        .Ids(105, "Fehler: Selektieren aller Dateien aus einer Gruppe außer der Markierten schlug fehl",
             "Error when selecting all files of a group apart from the marked file.")
        .Ids(114, "Fehler: Deselektieren aller Dateien aus einer Gruppe außer der Markierten schlug fehl",
             "Error when deselecting all files of a group apart from the marked file.")
        .Ids(406, "Fehler: Selektieren bestimmter Dateien schlug fehl", "Fault: Selection of certain files failed")
        .Ids(407, "Fehler: DEselektieren bestimmter Dateien schlug fehl", "Fault: Unselection of certain files failed")
        .Ids(125, "Fehler: Selektierung aller Dateien aus einem angegebenen Pfad schlug fehl",
             "Error when selecting all files of a path.")
        .Ids(130, "Fehler: Deselektierung aller Dateien aus einem angegebenen Pfad schlug fehl",
             "Error when deselecting all files of a path.")
        .Ids(93, "Fehler: Selektierung aller Dateien aus einem Pfad schlug fehl",
             "Error when selecting all files of a path.")
        .Ids(117, "Fehler: Deselektierung aller Dateien aus einem Pfad schlug fehl",
             "Error when deselecting all files of a path.")
        .Ids(108, "Fehler: Selektierung aller Dateien aus einem Pfad inkl. Unterverz. schlug fehl",
             "Error when selecting all files of a path including subdirectories.")
        .Ids(120, "Fehler: Deselektierung aller Dateien aus einem Pfad inkl. Unterverz. schlug fehl",
             "Error when deselecting all files of a path including subdirectories.")
        .String("BrowseCaption", "Ordnerauswahl", "Folder selection")
        .String("BrowseTitle", "Ordner auswählen", "Select a folder");
    return t;
}

}  // namespace

// The base class is built before the members, which is why it takes the window from the parameter
// and not from window_. Being a child of the window, this object is deleted with it unless it is
// destroyed earlier.
SelectionCommands::SelectionCommands(ResultWindowParts& window, QMenu* popup, SelectionEnvironment& environment)
    : QObject(&window.Window()), window_(window), environment_(environment) {
    setObjectName(QStringLiteral("SelectionCommands"));
    // The menus come before the translator, so that the actions and their object names exist when
    // Apply() runs. No command may run before lang_ is set, since Ids() and BrowseFolder() use it
    // unchecked.
    BuildMenus(popup);
    lang_ = new WindowTranslator(&window_.Window(), SelectionTexts());
    lang_->Apply();
}

SelectionCommands::~SelectionCommands() = default;

SelectionEnvironment& SelectionCommands::Environment() const { return environment_; }

// Creates the main menu and the popup's submenu up front and each criteria submenu when the first
// row that needs it turns up. The submenus therefore appear in the order in which the table first
// mentions them: position, name, size, path, date.
void SelectionCommands::BuildMenus(QMenu* popup) {
    // A null entry means that the menu has not been created yet, so the braces that clear the
    // array matter.
    std::array<QMenu*, PlaceCount> menus{};
    const auto name = [](Place place) { return QString::fromLatin1(kPlaceNames[static_cast<size_t>(place)]); };
    menu_ = menus[TopMenu] = window_.Window().menuBar()->addMenu(name(TopMenu));
    menus[Popup] = popup->addMenu(name(Popup));
    for (int row = 0; row < static_cast<int>(std::size(kCommands)); ++row) {
        const Command& c = kCommands[row];
        // A reference to the slot, not a copy of the pointer: the submenu created below has to be
        // found again by the next row of the same place.
        QMenu*& menu = menus[static_cast<size_t>(c.In)];
        if (!menu) {
            // The criteria submenus follow the three commands on the whole tree.
            if (c.In == Position)
                menu_->addSeparator();
            menu = menu_->addMenu(name(c.In));
        }
        menu->setObjectName(name(c.In));
        // The captions hold umlauts in UTF-8, unlike the object names, which are plain ASCII and
        // can be read as Latin-1.
        QAction* action = menu->addAction(QString::fromUtf8(c.German));
        action->setObjectName(QString::fromLatin1(c.Item));
        // In Qt a key sequence shared by two active actions becomes ambiguous and triggers
        // neither. The popup rows repeat commands that already own Alt-P and Ctrl-P, so they have
        // Key 0 and only mention the keys in their captions.
        if (c.Key)
            action->setShortcut(QKeySequence(c.Key));
        // The row is captured by value because the loop variable is gone by the time of a click.
        // With this as context object, Qt drops the connection when the object is destroyed.
        connect(action, &QAction::triggered, this, [this, row] { Run(row); });
    }
}

std::string SelectionCommands::Ids(int number) const { return lang_->Ids(number); }

// Follows the current cell of the view, which is independent of the check marks. Without a current
// cell the index is invalid and RefOf() returns kNoNode.
NodeRef SelectionCommands::FocusedNode() const {
    return window_.Model().RefOf(window_.vst1()->currentIndex());
}

// Empty when the focused node is no candidate, and also when reading the path throws. That failure
// is logged here as step 20 and does not reach Run(), so the command's own failure report is not
// triggered by it.
std::string SelectionCommands::FocusedFolder() const {
    try {
        const NodeRef ref = FocusedNode();
        return window_.Tree().IsCandidate(ref) ? window_.Tree().FolderPath(ref) : std::string();
    } catch (...) {
        WriteStepLog(kUnit, 20, kUnexpectedEnd);
        return {};
    }
}

// Returns the chosen folder without trailing slashes, or an empty string if the dialog was
// cancelled or the choice is not a folder. In those two cases lastBrowsedFolder_ keeps its former
// value.
std::string SelectionCommands::BrowseFolder() {
    const std::optional<std::string> chosen =
        Environment().Dialogs().BrowseFolder(&window_.Window(), lang_->GetText("BrowseCaption"), lang_->GetText("BrowseTitle"));
    if (!chosen || !IsFolder(*chosen))
        return {};
    std::string folder = *chosen;
    // Stopping at one character keeps the root folder: "/data/pics//" becomes "/data/pics", while
    // "/" stays as it is and does not turn into the empty string that means no choice.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    lastBrowsedFolder_ = folder;
    return folder;
}

// Common path of menu actions and click handlers. The row is not checked against the table, so
// callers have to pass 0 to 28.
void SelectionCommands::Run(int row) {
    // Tested before the question, so a blocked command shows no box, changes no mark and leaves
    // the summary alone. A running load or save of the result blocks in the same way.
    if (window_.IoBusy() || Environment().CommandsBlocked())
        return;
    const Command& c = kCommands[static_cast<size_t>(row)];
    // Anything but Yes ends the command, so closing the box counts as a refusal. Only the three
    // commands on the whole tree, rows 0 to 2, have a question.
    if (c.Question != 0 && MessageDlg(Environment().Messages(), Ids(c.Question), MsgKind::Confirmation,
                                      MsgButton::Yes | MsgButton::No) != mrYes)
        return;
    // Covers the marking alone. If row 5 fails, step 45 goes to the step log and text 96 to the
    // process log, and the summary is then refreshed with step 12012.
    try {
        Operate(row);
    } catch (...) {
        // The marks written before the failure stay; the summary below counts them.
        WriteStepLog(kUnit, c.FailStep, kUnexpectedEnd);
        // A box appears only for rows 0 and 1. StepLogOnly matches neither branch, so nothing more
        // is told and the 0 in FailText is never looked up.
        if (c.FailReport == Report::Box)
            MessageDlg(Environment().Messages(), Ids(c.FailText), MsgKind::Error, ButtonSet(MsgButton::Ok));
        else if (c.FailReport == Report::ProcessLog)
            WriteProcessLog(Ids(c.FailText));
    }
    // Reached after success and failure alike, and also when an input or folder dialog was left
    // without a result, because Operate() then simply returns.
    window_.UpdateSelectionInfo(c.Step);
}

// Does the marking for one row and lets exceptions pass to Run(), which knows how to report them.
// The focus is read once at the start, before any dialog opens.
void SelectionCommands::Operate(int row) {
    const Command& c = kCommands[static_cast<size_t>(row)];
    ResultTree& tree = window_.Tree();
    const NodeRef focus = FocusedNode();
    // Null unless the focused node is a candidate. The rules that compare with the focused file's
    // extension, size or date then do nothing.
    const TreeNode* focused = tree.IsCandidate(focus) ? tree.Node(focus) : nullptr;
    // Takes the number of the prompt text. The box starts out empty, and an empty answer makes the
    // calling rule mark nothing; it would otherwise be a search for a part that every name
    // contains.
    const auto ask = [&](int prompt) {
        return Environment().Dialogs().InputBox(&window_.Window(), Ids(489), Ids(prompt), std::string());
    };
    switch (c.How) {
    case Rule::All:
        // The last argument is what separates a plain mark from the toggle below. Rows 0 and 1
        // both come here and differ only in Checked.
        CheckNodes(tree, c.Checked, false);
        break;
    case Rule::Toggle:
        CheckNodes(tree, c.Checked, true);
        break;
    case Rule::AllButFirst:
        CheckAllButFirstOfEachGroup(tree);
        break;
    case Rule::AllButLast:
        CheckAllButLastOfEachGroup(tree);
        break;
    case Rule::Group:
    case Rule::GroupOthers:
        // Gets the raw reference and not focused, so a node that is no candidate, or no node at
        // all, is passed on to CheckGroupOf as it is. The last argument is true for the whole
        // group and false when the focused file is to be left out.
        CheckGroupOf(tree, focus, c.Checked, c.How == Rule::Group);
        break;
    case Rule::Extension:
        // The extension is lowered before the comparison, so the spelling of the focused file's
        // own name does not decide the outcome.
        if (focused)
            CheckFilesByExtension(tree, LowerExtension(focused->Data.Name), c.Checked);
        break;
    case Rule::Size:
        if (focused)
            CheckFilesBySize(tree, c.Checked, focused->Data.Size);
        break;
    case Rule::Date:
        if (focused)
            CheckFilesByDate(tree, c.Checked, focused->Data.Date);
        break;
    case Rule::NamePart:
        if (const std::string text = ask(490); !text.empty())
            CheckFilesWhereNameContains(tree, text, c.Checked);
        break;
    case Rule::PathPart:
        if (const std::string text = ask(1005); !text.empty())
            CheckFilesWherePathContains(tree, text, c.Checked);
        break;
    case Rule::ChosenFolder:
        // BrowseFolder() has already cut trailing slashes, so the folder arrives here in one form.
        // The rule includes subfolders, as it shares its function with ThisFolderAndBelow.
        if (const std::string folder = BrowseFolder(); !folder.empty())
            CheckFilesBelowFolder(tree, folder, c.Checked);
        break;
    case Rule::ThisFolder:
        CheckFilesInFolder(tree, FocusedFolder(), c.Checked);
        break;
    case Rule::ThisFolderAndBelow:
        CheckFilesBelowFolder(tree, FocusedFolder(), c.Checked);
        break;
    case Rule::Root:
        if (const std::string folder = FocusedFolder(); !folder.empty()) {
            // Fetched once and given to both calls, so the mount point of the focused folder and
            // those of the files are judged by the same list even if a drive comes or goes
            // meanwhile.
            const std::vector<std::string> mounts = Environment().MountPoints();
            CheckFilesOnMount(tree, MountPointOf(folder, mounts), mounts, c.Checked);
        }
        break;
    }
}

// Guards the literals below against a row added or removed, but not against a changed order: two
// swapped rows still compile and silently exchange the commands behind their handlers.
static_assert(std::size(kCommands) == 29);

// The handlers go through Run() like a menu click, so the blocking test, the question and the
// summary apply to them as well.
void SelectionCommands::Alleselektieren2Click() { Run(0); }
void SelectionCommands::Keinenselektieren2Click() { Run(1); }
void SelectionCommands::Auswahlumkehren1Click() { Run(2); }
void SelectionCommands::Alleausserdenerstenselektieren1Click() { Run(3); }
void SelectionCommands::Alleausserdenletztenselektieren1Click() { Run(4); }
void SelectionCommands::AlleausdieserGruppeselektieren1Click() { Run(5); }
void SelectionCommands::AlleausdieserGruppeDEselektieren1Click() { Run(6); }
// Rows 7 and 8 are the GroupOthers pair; they differ from rows 5 and 6 in leaving the focused
// file's own mark out.
void SelectionCommands::AlleDateienausdieserGruppeauerderausgewhlten1Click() { Run(7); }
void SelectionCommands::AlleDateienausdieserGruppeDEselektierenauerderausgewhlten1Click() { Run(8); }
void SelectionCommands::AlleDateienmitdieserDateiendung1Click() { Run(9); }
void SelectionCommands::AlleDateienmitderDateiendung1Click() { Run(10); }
void SelectionCommands::AlleDateienmitfolgendemNamensteil1Click() { Run(11); }
void SelectionCommands::AlleDateienmitfolgendemNamensteilDEselektieren2Click() { Run(12); }
void SelectionCommands::AlleDateienmitgleicherDateigre1Click() { Run(13); }
void SelectionCommands::AlleDateienmitgleicherDateigreDEselektieren1Click() { Run(14); }
// From here to row 24 the rows work on folders: 15 and 16 ask for one, 17 to 22 take it from the
// focused file, 23 and 24 ask for a part of the path.
void SelectionCommands::AlleDateienselektierendieimfolgendenPfadliegen1Click() { Run(15); }
void SelectionCommands::AlleDateienDEselektierendieimfolgendenPfadliegen1Click() { Run(16); }
void SelectionCommands::AlleDateienausdiesemPfad1Click() { Run(17); }
void SelectionCommands::AlleDateienausdiesemPfadDEselektieren2Click() { Run(18); }
void SelectionCommands::AlleDateienausdiesemPfadinklUnterverzeichnisse2Click() { Run(19); }
void SelectionCommands::AlleDateienausdiesemPfadinklUnterverzeichnisseDEselektieren1Click() { Run(20); }
void SelectionCommands::AlleDateienausdiesemHauptverzeichnisRoot1Click() { Run(21); }
void SelectionCommands::AlleDateienausdiesemHauptverzeichnisRootDEselektieren1Click() { Run(22); }
void SelectionCommands::AlleDateienderenPfadfolgendesenthlt1Click() { Run(23); }
void SelectionCommands::AlleDateienDEselektierenderenPfadfolgendesenthlt1Click() { Run(24); }
void SelectionCommands::AlleDateienmitgleichemDatum1Click() { Run(25); }
void SelectionCommands::AlleDateienmitgleichemDatumDEselektieren1Click() { Run(26); }
// Rows 27 and 28 match rows 17 and 18 in rule, mark, steps and failure text, and differ in item
// name, caption, shortcut and menu. A change to one pair belongs in the other too.
void SelectionCommands::AlleDateienausdiesemPfadselektieren1Click() { Run(27); }
void SelectionCommands::AlleDateienausdiesemPfadDEselektierenCtrlP1Click() { Run(28); }

}  // namespace tf
