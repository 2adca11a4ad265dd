/*
 * Runs the settings window, whose controls are created in code and hold the preferences while it
 * is open. Showing the window loads the stored values into them and hiding it stores them, so
 * closing it keeps the changes. Captions come from PrefTexts and find their widgets by object
 * name, while the window sets its grid headers itself after a language change. Help, tips,
 * printing and the export folder in force are the host's business. The export folder is also held
 * as stored bytes in exportDirValue_, which may differ from the folder in use.
 */
#include "services/gui/tpref_dlg.h"

#include <QGuiApplication>
#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "platform/folder_path.h"
#include "services/program_folders.h"
#include "platform/desktop_shell.h"
#include "services/gui/show_centered.h"
#include "services/gui/path_text.h"
#include "services/gui/window_translator.h"
#include "services/help.h"
#include "services/language.h"
#include "services/process_priority_choice.h"
#include "services/program_files.h"
#include "services/qkutils.h"
#include "services/restore_points.h"
#include "services/sysinfo.h"
#include "services/system_info_grid.h"

namespace tf {

namespace {

// Each column at least as wide as its caption in the language shown.
void FitGridColumns(QTableWidget* grid, std::initializer_list<int> least) {
    QHeaderView* header = grid->horizontalHeader();
    int column = 0;
    for (const int width : least) {
        const QTableWidgetItem* item = grid->horizontalHeaderItem(column);
        const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
        const int needed = item ? header->fontMetrics().horizontalAdvance(item->text()) + margin : 0;
        // A caption that needs 120 pixels widens a column whose least width is 94 to 120; one that
        // needs 60 leaves it at 94. A column without a header item needs 0 and keeps its least
        // width.
        grid->setColumnWidth(column, std::max(width, needed));
        ++column;
    }
}

// A caption too wide for its place is broken at blanks into lines of at most Width pixels.
void WrapToWidth(QAbstractButton* button, int width) {
    const QFontMetrics metrics(button->font());
    QString wrapped, line;
    // simplified turns line breaks into blanks, so a caption wrapped earlier is first joined again
    // and wrapped afresh.
    for (const QString& word : button->text().simplified().split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // A line is closed only when it holds something: a single word wider than the limit gets a
        // line to itself, and no empty line is put before it. At a limit of 520, a line of 500
        // that would grow to 540 with the next word ends before that word.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            wrapped += line + QLatin1Char('\n');
            line = word;
        } else {
            line = longer;
        }
    }
    button->setText(wrapped + line);
}

// These texts are the entries of the language box and also what advlanguageChange compares the
// choice with, so they are not translated with the rest of the window.
const char* const GermanName = "Deutsch (Deutschland)";
const char* const EnglishName = "English (United States)";

// Both directions treat std::string as UTF-8; a folder name shown in the export field goes through
// PathText and PathBytes instead, since its bytes are the file system's.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Folder texts are bytes for the file system.

WindowTexts PrefTexts() {
    // A Caption key must equal the object name of its widget, a String key is asked for with
    // GetText, and an Ids number with Ids. A renamed widget therefore needs its key renamed here,
    // or the translator no longer finds it.
    WindowTexts t;
    t.Caption("Tpref_dlg", "Tandriflex-Einstellungen", "Tandriflex - Settings")
        .Caption("Buhelp", "Hilfe", "Help")
        .Caption("BuRestorePoint", "Wiederherstellungspunkt setzen  (ME / XP / Vista)", "Create restore point (ME / XP)")
        .Caption("buclose", "Schließen", "Close")
        // Dialogs
        .Caption("Tab_Dialogs", "Dialoge", "Dialogs")
        .Caption("Label1", "Wählen Sie die gewünschte Sprache aus:", "Select language:")
        .Caption("checktipsdlg", "Tips und Tricks-Dialog bei Start anzeigen", "Display tips and tricks dialog")
        .Caption("BuShowExport", "Export-Dialog anzeigen", "Display export dialog")
        .Caption("bustarttips", "Tipps und Tricks-Dialog anzeigen", "Display tips and tricks dialog")
        // Safety
        .Caption("Tab_Security", "Sicherheit", "Safety")
        .Caption("confirmsteplog", "Alle Aktionen protokollieren in Datei _Steplog.log",
                 "Record all actions in log file: _Steplog.log")
        .Caption("confirmdeletelog", "Steplog.log bei jedem Programmstart vorher löschen",
                 "Delete file _Steplog.log on program start")
        .Caption("confirmwarngroups", "Warnen, wenn aus einer Gruppe alle Dateien zum Löschen markiert wurden",
                 "Warn, if all files from one group are selected for deleting")
        .Caption("confirmdelete", "Sicherheitsabfrage vor dem Löschen und Umbewegen",
                 "Confirm before deleting or moving files")
        .Caption("confirmappstart",
                 "Sicherheitsabfrage vor dem Starten einer Anwendung bei der Ansicht im Ergebnisfenster",
                 "Confirm before starting an application to view a file in the result window")
        .Caption("chk_extensions",
                 "Bitte warnen, wenn wichtigen Dateiendungen selektiert wurden (*.drv, *.dll, *.ini..)",
                 "Please warn, if important file extensions are selected (like *.drv, *.dll, *.ini..)")
        // Power
        .Caption("Tab_Power", "Leistung / Steuerung", "Powermanagement")
        .Caption("chk_UseAPM", "Power-Management benutzen (benötigt mehr Zeit während der Suche)",
                 "Use Power Management (search will take more time)")
        .Caption("check_Bat", "Suche stoppen, wenn Rechner im Batteriemodus umschaltet",
                 "Stop search, if computer switching off from power supply.")
        .Caption("check_batstart", "Warnen bei Programmstart, wenn Rechner im Batteriemodus ist.",
                 "Display warning on start, if computer is not connected with power supply.")
        .Caption("chk_percent", "Suche anhalten, wenn Akkukapazität unterschritten wird.",
                 "Stop search, if battery capacity is under threshold.")
        .Caption("lbl_percent", "%", "%")
        .Caption("sLabel2", "Nur unter Windows 2000, XP und Server 2003 unterstützt!",
                 "Only under Windows 2000, XP and Server 2003 supported!")
        .Caption("sLabel3", "Priorität von Tandriflex Prevalux:", "Priority of Tandriflex Prevalux:")
        .Caption("sLabel4", "REALTIME_PRIORITY_CLASS wird aus Stabilitätsgründen nicht angeboten!",
                 "REALTIME_PRIORITY_CLASS for stability reasons not supported!")
        .Caption("confirm_ramboost", "RAM-Refresh bei Programmende durchführen (nur Win95/98/ME)",
                 "RAM-Refresh at program termination (only Win95/98/ME)")
        .Caption("screensaveractive", "Bildschirmschoner bei Start der Suche abschalten",
                 "Disable screen saver while searching")
        // XML
        .Caption("Tab_XML", "XML-Exporte", "XML exports")
        .Caption("sLabel7", "Tandriflex bietet eine sehr gute XML-Unterstützung.",
                 "Tandriflex offers a high productive XML support.")
        .Caption("grp_revision", "Revision:", "Revision:")
        .Caption("lbl_revision", "Revision:", "Revision:")
        .Caption("sLabel8", "Wir empfehlen Revision 2!", "We recommend revision 2!")
        .Caption("buhelprevision", "Hilfe", "Help")
        .Caption("grp_priorities", "Prioritäten:", "Priorities:")
        .Caption("checkpriority", "Priorität protokollieren", "Report priority")
        .Caption("grp_newpriority", " Neue Priorität:", " New priority:")
        .Caption("lbl_prioredit", "Endung:", "Extension:")
        .Caption("lbl_spinprior", "Priorität:", "Priority:")
        .Caption("BuPriorAdd", "Übernehmen", "Add")
        .Caption("BuPriorDelete", "Entfernen", "Remove")
        .Caption("chk_XMLtoZIP", "Exportdateien komprimieren", "Compress export files")
        .Caption("chk_ZIPtoSFX", "Sfx-Archiv erstellen", "Create self-extracting archive")
        // System information
        .Caption("Tab_Sysinfo", "Systeminfo", "Systeminfo")
        .Caption("Label2", "Wenn Sie Probleme mit Tandriflex haben, können Sie folgende Informationen sammeln:",
                 "If you encounter any problems using Tandriflex, please record the following information:")
        .Caption("buprint", "Drucken", "Print")
        .Caption("buexport", "Exportieren", "Export")
        // Paths
        .Caption("Tab_Paths", "Pfade", "Paths")
        .Caption("Label4", "Exportverzeichnis:", "Export directory:")
        .Caption("chk_var_exportnames",
                 "Dateinamen für Exporte nach XLS, HTML, RTF, DOC, CSV und UNI variabel aus dem akt. Datum bilden",
                 "Create file names for exports to XLS, HTML, RTF, DOC, CSV and UNI variable with date/time")
        // Grid headers and the folder dialog
        .String("priorgrid.0", "Dateiendungen:", "Extensions;")
        .String("priorgrid.1", "Priorität:", "Priority:")
        .String("syslist.0", "Eigenschaft:", "Property:")
        .String("syslist.1", "Wert:", "Value:")
        .String("BrowsePaths", "Ordner angeben", "Select folder")
        .String("SaveFailed", "Die Systeminformationen konnten nicht gespeichert werden:",
                "The system information could not be saved:")
        .String("NoViewer", "Die Systeminformationen wurden gespeichert, aber kein Programm kann sie anzeigen:",
                "The system information was saved, but no program can show it:")
        // Rows of the system grid
        .Ids(200, "Datum:", "Date:")
        .Ids(201, "Betriebssystem:", "Operating system:")
        .Ids(202, "Sprache:", "Language:")
        .Ids(203, "Physischer RAM gesamt:", "Physical memory total:")
        .Ids(204, "Physischer freier RAM:", "Free physical memory:")
        .Ids(205, "Heap frei:", "Free heap:")
        .Ids(206, "Heap Fehlernummer:", "Heap error code:")
        .Ids(207, "Maximale Auslagerungsdatei:", "Max. available swapfile:")
        .Ids(208, "Anzahl Prozessoren:", "Number of processors:")
        .Ids(209, "Speicherauslastung:", "Memory usage:")
        .Ids(210, "Max. Speicher für Tandriflex:", "Max. memory for Tandriflex:")
        .Ids(214, "Exportorder:", "Export folder")
        // Restore points
        .Ids(211, "Windows wird im abgesicherten Modus betrieben.", "Windows is running in fail-safe boot.")
        .Ids(212, "Deshalb ist das Erstellen von Systempunkten nicht erlaubt!",
             "Therefore creating of restore point is not allowed!")
        .Ids(300, "Sicherung nicht möglich, Dienst abgeschaltet?",
             "Creation of restore point not available, service deactivated?")
        .Ids(301, "Dienst steht unter diesem Betriebssystem nicht zur Verfügung!",
             "Service not available under this operating system!")
        .Ids(302, "Wiederherstellungspunkt erstellt", "Restore point created");
    return t;
}

// Gives a new widget its object name and hands it back with its own type, so creation, naming and
// assignment fit in one expression. PrefTexts and SelectPage rely on these names.
template <class W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A cell not filled yet has no item object, as in the row for a new entry, and reads as an empty
// text.
QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

// Nobody can answer a dialog on the offscreen platform: it is answered as cancelled.
namespace {
bool Unattended() {
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        return false;
    std::fprintf(stderr, "Tandriflex: a file or print dialog was cancelled (no screen)\n");
    return true;
}
}  // namespace

std::optional<std::string> ChooseFolderDialog(QWidget* parent, const QString& caption, const QString& start) {
    if (Unattended())
        return std::nullopt;
    const QString folder = QFileDialog::getExistingDirectory(parent, caption, start);
    if (folder.isEmpty())
        return std::nullopt;
    return PathBytes(folder);
}

void PrintHtmlDialog(QWidget* parent, const QString& html) {
    if (Unattended())
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

// The order matters: the pages must exist before the translator looks for their widgets, and
// languageApplied must be connected before the first Apply, or the grid headers could miss their
// first texts.
Tpref_dlg::Tpref_dlg(PreferencesHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("Tpref_dlg"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildPages();
    setFixedSize(592, 365);
    lang_ = new WindowTranslator(this, PrefTexts());
    connect(lang_, &WindowTranslator::languageApplied, this, [this] { ApplyLanguageTexts(); });
    lang_->Apply();
    // Connected after BuildPages, so the box's design value is not reported to the host. A later
    // setChecked is reported too when it changes the state, as when LoadPreferences fills the box.
    connect(checktipsdlg, &QCheckBox::toggled, this, [this](bool on) { host_.TipsOnStartChanged(on); });
    // Key preview: the dialog sees every key before its controls do.
    qApp->installEventFilter(this);
}

Tpref_dlg::~Tpref_dlg() = default;

void Tpref_dlg::SetMessageService(MessageService* service) { lang_->SetMessageService(service); }

// Creates the controls with the states they show until LoadPreferences runs, and makes the
// connections last, so setting those states calls no handler. Widgets belong to their Qt parents
// and are freed with the window. Labels and boxes that no other method needs stay local variables;
// the translator still reaches them by name.
void Tpref_dlg::BuildPages() {
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    Buhelp = Named(new QPushButton(this), "Buhelp");
    BuRestorePoint = Named(new QPushButton(this), "BuRestorePoint");
    // Stays off until FormShow has asked whether restore points can be made.
    BuRestorePoint->setEnabled(false);
    buclose = Named(new QPushButton(this), "buclose");

    // The tab is labelled with its object name at first and gets its real caption from the
    // translator. The page has no parent when created; addTab takes it over.
    auto page = [this](const char* name) {
        auto* w = Named(new QWidget, name);
        PageControl1->addTab(w, QString::fromLatin1(name));
        return w;
    };
    auto check = [](QWidget* parent, const char* name, bool checked) {
        auto* box = Named(new QCheckBox(parent), name);
        box->setChecked(checked);
        return box;
    };

    // Dialogs
    QWidget* dialogs = page("Tab_Dialogs");
    auto* Label1 = Named(new QLabel(dialogs), "Label1");
    advlanguage = Named(new QComboBox(dialogs), "advlanguage");
    // The position counts: advlanguageChange stores the index of the chosen entry, and FormShow
    // selects by index, so a changed order would give a stored index another language.
    advlanguage->addItems({QString::fromUtf8(GermanName), QString::fromUtf8(EnglishName)});
    checktipsdlg = check(dialogs, "checktipsdlg", true);
    BuShowExport = Named(new QPushButton(dialogs), "BuShowExport");
    bustarttips = Named(new QPushButton(dialogs), "bustarttips");
    {
        auto* l = new QVBoxLayout(dialogs);
        l->addWidget(Label1);
        l->addWidget(advlanguage, 0, Qt::AlignLeft);
        l->addSpacing(8);
        l->addWidget(checktipsdlg);
        l->addStretch(1);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(BuShowExport);
        buttons->addWidget(bustarttips);
        buttons->addStretch(1);
        l->addLayout(buttons);
    }

    // Safety
    QWidget* security = page("Tab_Security");
    confirmsteplog = check(security, "confirmsteplog", true);
    confirmdeletelog = check(security, "confirmdeletelog", true);
    confirmwarngroups = check(security, "confirmwarngroups", true);
    // Not shown, yet still loaded and saved with the others, so the stored value is kept.
    confirmwarngroups->setVisible(false);
    confirmdelete = check(security, "confirmdelete", true);
    confirmappstart = check(security, "confirmappstart", true);
    chk_extensions = check(security, "chk_extensions", true);
    {
        auto* l = new QVBoxLayout(security);
        for (QWidget* w : std::initializer_list<QWidget*>{confirmsteplog, confirmdeletelog, confirmwarngroups,
                                                          confirmdelete, confirmappstart, chk_extensions})
            l->addWidget(w);
        l->addStretch(1);
    }

    // Power
    QWidget* power = page("Tab_Power");
    chk_UseAPM = check(power, "chk_UseAPM", true);
    check_Bat = check(power, "check_Bat", true);
    check_batstart = check(power, "check_batstart", true);
    chk_percent = check(power, "chk_percent", true);
    // Read-only, so the text changes through the two arrow buttons or by loading, and StepPower
    // keeps what the buttons produce between 0 and 100.
    editpower = Named(new QLineEdit(QStringLiteral("10"), power), "editpower");
    editpower->setReadOnly(true);
    editpower->setMaximumWidth(40);
    auto* spinpower = Named(new QWidget(power), "spinpower");
    spinpowerUp = Named(new QToolButton(spinpower), "spinpowerUp");
    spinpowerUp->setArrowType(Qt::UpArrow);
    spinpowerDown = Named(new QToolButton(spinpower), "spinpowerDown");
    spinpowerDown->setArrowType(Qt::DownArrow);
    {
        auto* l = new QVBoxLayout(spinpower);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(spinpowerUp);
        l->addWidget(spinpowerDown);
    }
    auto* lbl_percent = Named(new QLabel(power), "lbl_percent");
    auto* sLabel2 = Named(new QLabel(power), "sLabel2");
    auto* sLabel3 = Named(new QLabel(power), "sLabel3");
    cb_priority = Named(new QComboBox(power), "cb_priority");
    // The index of a class is what gets stored, its name what gets applied, so the order of
    // PriorityClassNames is part of the stored data.
    for (const char* name : PriorityClassNames)
        cb_priority->addItem(QString::fromLatin1(name));
    cb_priority->setCurrentIndex(1);
    auto* sLabel4 = Named(new QLabel(power), "sLabel4");
    confirm_ramboost = check(power, "confirm_ramboost", true);
    screensaveractive = check(power, "screensaveractive", true);
    {
        auto* l = new QVBoxLayout(power);
        l->addWidget(chk_UseAPM);
        l->addWidget(check_Bat);
        l->addWidget(check_batstart);
        auto* percent = new QHBoxLayout;
        percent->addWidget(chk_percent);
        percent->addWidget(editpower);
        percent->addWidget(spinpower);
        percent->addWidget(lbl_percent);
        percent->addStretch(1);
        l->addLayout(percent);
        l->addWidget(sLabel2);
        auto* priority = new QHBoxLayout;
        priority->addWidget(sLabel3);
        priority->addWidget(cb_priority);
        priority->addStretch(1);
        l->addLayout(priority);
        l->addWidget(sLabel4);
        l->addWidget(confirm_ramboost);
        l->addWidget(screensaveractive);
        l->addStretch(1);
    }

    // XML exports
    QWidget* xml = page("Tab_XML");
    auto* sLabel7 = Named(new QLabel(xml), "sLabel7");
    auto* grp_revision = Named(new QGroupBox(xml), "grp_revision");
    auto* lbl_revision = Named(new QLabel(grp_revision), "lbl_revision");
    revspin = Named(new QSpinBox(grp_revision), "revspin");
    revspin->setRange(1, 2);
    revspin->setValue(2);
    auto* sLabel8 = Named(new QLabel(grp_revision), "sLabel8");
    buhelprevision = Named(new QPushButton(grp_revision), "buhelprevision");
    {
        auto* l = new QHBoxLayout(grp_revision);
        l->setContentsMargins(6, 2, 6, 2);
        l->addWidget(lbl_revision);
        l->addWidget(revspin);
        l->addWidget(sLabel8);
        l->addStretch(1);
        l->addWidget(buhelprevision);
    }
    auto* grp_priorities = Named(new QGroupBox(xml), "grp_priorities");
    checkpriority = check(grp_priorities, "checkpriority", false);
    auto* grp_newpriority = Named(new QGroupBox(grp_priorities), "grp_newpriority");
    auto* lbl_prioredit = Named(new QLabel(grp_newpriority), "lbl_prioredit");
    prioredit = Named(new QLineEdit(grp_newpriority), "prioredit");
    auto* lbl_spinprior = Named(new QLabel(grp_newpriority), "lbl_spinprior");
    spinprior = Named(new QSpinBox(grp_newpriority), "spinprior");
    spinprior->setRange(0, 9999);
    BuPriorAdd = Named(new QPushButton(grp_newpriority), "BuPriorAdd");
    {
        auto* l = new QFormLayout(grp_newpriority);
        l->setContentsMargins(6, 2, 6, 4);
        l->setVerticalSpacing(3);
        l->addRow(lbl_prioredit, prioredit);
        l->addRow(lbl_spinprior, spinprior);
        l->addRow(BuPriorAdd);
    }
    // Starts with one empty row, the one for a new entry. Later code counts on the last row being
    // that one, and BuPriorAddClick on at least one row being there.
    priorgrid = Named(new QTableWidget(1, 2, grp_priorities), "priorgrid");
    priorgrid->verticalHeader()->setVisible(false);
    priorgrid->setColumnWidth(0, 94);
    priorgrid->setColumnWidth(1, 50);
    priorgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    priorgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    BuPriorDelete = Named(new QPushButton(grp_priorities), "BuPriorDelete");
    {
        auto* l = new QGridLayout(grp_priorities);
        l->setContentsMargins(6, 2, 6, 4);
        l->setVerticalSpacing(2);
        l->addWidget(checkpriority, 0, 0);
        l->addWidget(BuPriorDelete, 0, 1, Qt::AlignRight);
        l->addWidget(grp_newpriority, 1, 0);
        l->addWidget(priorgrid, 1, 1);
    }
    chk_XMLtoZIP = check(xml, "chk_XMLtoZIP", false);
    chk_ZIPtoSFX = check(xml, "chk_ZIPtoSFX", true);
    {
        auto* l = new QVBoxLayout(xml);
        l->addWidget(sLabel7);
        l->addWidget(grp_revision);
        l->addWidget(grp_priorities, 1);
        auto* zip = new QHBoxLayout;
        zip->addWidget(chk_XMLtoZIP);
        zip->addWidget(chk_ZIPtoSFX);
        zip->addStretch(1);
        l->addLayout(zip);
    }

    // System information
    QWidget* sysinfo = page("Tab_Sysinfo");
    auto* Label2 = Named(new QLabel(sysinfo), "Label2");
    Label2->setWordWrap(true);
    syslist = Named(new QTableWidget(static_cast<int>(SystemInfoRowCount), 2, sysinfo), "syslist");
    syslist->verticalHeader()->setVisible(false);
    syslist->setColumnWidth(0, 168);
    syslist->setColumnWidth(1, 349);
    syslist->setFont(QFont(QStringLiteral("Arial")));
    syslist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    buprint = Named(new QPushButton(sysinfo), "buprint");
    buexport = Named(new QPushButton(sysinfo), "buexport");
    {
        auto* l = new QVBoxLayout(sysinfo);
        l->addWidget(Label2);
        l->addWidget(syslist, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(buprint);
        buttons->addWidget(buexport);
        l->addLayout(buttons);
    }

    // Paths
    QWidget* paths = page("Tab_Paths");
    auto* Label4 = Named(new QLabel(paths), "Label4");
    ed_exportdir = Named(new QLineEdit(paths), "ed_exportdir");
    BuSelExportDir = Named(new QToolButton(paths), "BuSelExportDir");
    BuSelExportDir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    chk_var_exportnames = check(paths, "chk_var_exportnames", true);
    {
        auto* l = new QVBoxLayout(paths);
        l->addWidget(Label4);
        auto* folder = new QHBoxLayout;
        folder->addWidget(ed_exportdir, 1);
        folder->addWidget(BuSelExportDir);
        l->addLayout(folder);
        l->addWidget(chk_var_exportnames);
        l->addStretch(1);
    }

    // The pages share 592 by 365 pixels with the buttons: room is made by tighter margins.
    for (int i = 0; i < PageControl1->count(); ++i)
        if (QLayout* l = PageControl1->widget(i)->layout()) {
            l->setContentsMargins(8, 6, 8, 6);
            l->setSpacing(4);
        }
    for (QTableWidget* grid : {priorgrid, syslist})
        grid->setMinimumSize(0, 0);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 6);
    main->setSpacing(4);
    main->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Buhelp);
    bottom->addWidget(BuRestorePoint);
    bottom->addStretch(1);
    bottom->addWidget(buclose);
    main->addLayout(bottom);

    connect(buclose, &QPushButton::clicked, this, &Tpref_dlg::bucloseClick);
    connect(Buhelp, &QPushButton::clicked, this, &Tpref_dlg::BuhelpClick);
    connect(buhelprevision, &QPushButton::clicked, this, &Tpref_dlg::buhelprevisionClick);
    // activated is sent for a choice by the user and not for setCurrentIndex, so selecting the
    // active language in FormShow stores nothing.
    connect(advlanguage, &QComboBox::activated, this, &Tpref_dlg::advlanguageChange);
    connect(BuShowExport, &QPushButton::clicked, this, &Tpref_dlg::BuShowExportClick);
    connect(bustarttips, &QPushButton::clicked, this, &Tpref_dlg::bustarttipsClick);
    connect(cb_priority, &QComboBox::activated, this, &Tpref_dlg::cb_priorityChange);
    connect(spinpowerDown, &QToolButton::clicked, this, &Tpref_dlg::spinpowerDownClick);
    connect(spinpowerUp, &QToolButton::clicked, this, &Tpref_dlg::spinpowerUpClick);
    connect(BuPriorAdd, &QPushButton::clicked, this, &Tpref_dlg::BuPriorAddClick);
    connect(priorgrid, &QTableWidget::cellClicked, this, &Tpref_dlg::priorgridClickCell);
    // cellChanged is sent for items set by code as well as for typed text, which is why code that
    // fills the grid blocks the grid's signals meanwhile.
    connect(priorgrid, &QTableWidget::cellChanged, this, [this](int row, int) { PriorityCellChanged(row); });
    connect(BuPriorDelete, &QPushButton::clicked, this, &Tpref_dlg::BuPriorDeleteClick);
    connect(BuRestorePoint, &QPushButton::clicked, this, &Tpref_dlg::BuRestorePointClick);
    connect(buprint, &QPushButton::clicked, this, &Tpref_dlg::buprintClick);
    connect(buexport, &QPushButton::clicked, this, &Tpref_dlg::buexportClick);
    connect(BuSelExportDir, &QToolButton::clicked, this, &Tpref_dlg::BuSelExportDirClick);
}

// Sets the texts that hang on grid cells and not on named widgets: a header is built from the
// grid's key with .0 and .1 appended, for example priorgrid.0 and priorgrid.1.
void Tpref_dlg::ApplyLanguageTexts() {
    const auto header = [this](QTableWidget* grid, const char* key) {
        grid->setHorizontalHeaderLabels({Q(lang_->GetText(std::string(key) + ".0")),
                                         Q(lang_->GetText(std::string(key) + ".1"))});
    };
    header(priorgrid, "priorgrid");
    header(syslist, "syslist");
    // While hidden the grid is left alone, because FormActivate fills it anyway when the window
    // comes up.
    if (isVisible())
        FillSystemGrid();
    FitGridColumns(priorgrid, {94, 50});
    WrapToWidth(chk_var_exportnames, 520);
}

// Unticking the box also reaches the host through toggled, if it was ticked. The store is changed
// by reading it whole, altering one value and writing it back, so this works even when the
// controls were not loaded.
void Tpref_dlg::StartTipsTurnedOff() {
    // Only this one value changes in the store: the controls may not hold what others stored since.
    checktipsdlg->setChecked(false);
    Preferences stored = tf::LoadPreferences();
    stored.ShowTips = false;
    tf::SavePreferences(stored);
}

bool Tpref_dlg::TipsOnStartChecked() const { return checktipsdlg->isChecked(); }

// The folder set for the program comes first, else the folder GetProgramDir finds. Callers append
// file names to it directly, with no separator between.
std::string Tpref_dlg::ProgramFolderNow() const {
    return ProgramFolder().empty() ? GetProgramDir() : ProgramFolder();
}

// The host holds the folder that exports go to; exportDirValue_ is the one that gets stored. The
// two differ while the stored folder cannot be used.
std::string Tpref_dlg::ExportFolder() const { return host_.ExportFolder(); }

void Tpref_dlg::SetExportFolder(const std::string& folder) { host_.SetExportFolder(folder); }

std::string Tpref_dlg::Ids(int number) const { return lang_->Ids(number); }

int Tpref_dlg::Message(const std::string& text, MsgKind kind, MsgButtons buttons) {
    return lang_->MessageDlg(text, kind, buttons);
}

// ---- the preferences ---------------------------------------------------------------------------

void Tpref_dlg::SetPriorityRows(const std::vector<PriorityEntry>& entries) {
    const QSignalBlocker block(priorgrid);
    // Clears the old texts first, since a row that survives the new count would keep them, and the
    // last row must come out empty.
    priorgrid->clearContents();
    // One row more than there are entries: 3 entries give 4 rows, filled from 0 to 2, with 3 left
    // empty for a new entry.
    priorgrid->setRowCount(static_cast<int>(entries.size()) + 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        const int row = static_cast<int>(i);
        priorgrid->setItem(row, 0, new QTableWidgetItem(Q(entries[i].Extension)));
        priorgrid->setItem(row, 1, new QTableWidgetItem(Q(entries[i].Priority)));
    }
}

// Fills the controls from the store and puts two values to work at once: the export folder goes to
// the host and the priority to the process. CurrentPreferences reads the same controls back, so a
// new preference needs a line in both.
void Tpref_dlg::LoadPreferences() {
    // The tf:: is needed, because inside the class the plain name means this method, which would
    // call itself.
    const Preferences p = tf::LoadPreferences();
    confirmappstart->setChecked(p.ConfirmAppstart);
    checktipsdlg->setChecked(p.ShowTips);
    confirmdelete->setChecked(p.ConfirmDelete);
    confirm_ramboost->setChecked(p.Ramboost);
    confirmsteplog->setChecked(p.Steplog);
    confirmdeletelog->setChecked(p.DeleteLog);
    confirmwarngroups->setChecked(p.WarnGroups);
    screensaveractive->setChecked(p.ActiveScreensaver);
    chk_UseAPM->setChecked(p.UseAPM);
    check_Bat->setChecked(p.CheckBat);
    check_batstart->setChecked(p.CheckBatOnStart);
    chk_percent->setChecked(p.CheckPercent);
    editpower->setText(Q(p.Percent));
    // Keeps the stored bytes beside the decoded text of the field, so that CurrentPreferences can
    // tell an untouched field from an edited one.
    exportDirValue_ = p.ExportDir;
    ed_exportdir->setText(PathText(p.ExportDir));
    ed_exportdir->setToolTip(ed_exportdir->text());
    // The host gets a folder that may be the fallback, while the field and exportDirValue_ go on
    // holding the stored one.
    SetExportFolder(SettleExportFolder(p.ExportDir, ProgramFolderNow()));
    chk_var_exportnames->setChecked(p.VariableExportNames);
    // An index outside the list selects nothing. With nothing selected, the name that
    // cb_priorityChange passes on is empty.
    cb_priority->setCurrentIndex(p.Priority >= 0 && p.Priority < cb_priority->count() ? p.Priority : -1);
    checkpriority->setChecked(p.UsePriority);
    chk_extensions->setChecked(p.CheckSysExt);
    chk_XMLtoZIP->setChecked(p.XMLToZIP);
    chk_ZIPtoSFX->setChecked(p.ZIPToEXE);
    // Without stored entries the grid keeps what it holds.
    if (!p.Priorities.empty())
        SetPriorityRows(p.Priorities);
    // The rows may just have been replaced, and a remembered index would then point at another
    // entry.
    SelectedPriorRow_ = -1;
    // From here on SavePreferences writes; before the first load it does nothing.
    loaded_ = true;
    // Called by hand, because setCurrentIndex does not send activated.
    cb_priorityChange();
    // On other systems both battery checks are turned off and locked. This has to follow the
    // loading above, which could tick them again, and the next save then stores them as off.
    if (!(IsWinXP() || IsWin2000() || IsWinServer2003() || IsVistaOrLater())) {
        for (QCheckBox* box : {check_Bat, check_batstart}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
    }
}

// Collects the state of the controls without touching the store. Returning exportDirValue_ itself
// for an untouched field also keeps bytes that would not survive decoding and encoding again.
Preferences Tpref_dlg::CurrentPreferences() const {
    Preferences p;
    p.ConfirmAppstart = confirmappstart->isChecked();
    p.ShowTips = checktipsdlg->isChecked();
    p.ConfirmDelete = confirmdelete->isChecked();
    p.Ramboost = confirm_ramboost->isChecked();
    p.Steplog = confirmsteplog->isChecked();
    p.DeleteLog = confirmdeletelog->isChecked();
    p.WarnGroups = confirmwarngroups->isChecked();
    p.ActiveScreensaver = screensaveractive->isChecked();
    p.UseAPM = chk_UseAPM->isChecked();
    p.CheckBat = check_Bat->isChecked();
    p.CheckBatOnStart = check_batstart->isChecked();
    p.CheckPercent = chk_percent->isChecked();
    p.Percent = S(editpower->text());
    // The stored folder stays as it was unless the user changed the field: a folder missing just now
    // (a drive not plugged in) is not replaced by the fallback the program works in meanwhile.
    p.ExportDir = ed_exportdir->text() == PathText(exportDirValue_) ? exportDirValue_
                                                                    : AddBackslash(PathBytes(ed_exportdir->text()));
    p.VariableExportNames = chk_var_exportnames->isChecked();
    p.Priority = cb_priority->currentIndex();
    p.UsePriority = checkpriority->isChecked();
    p.CheckSysExt = chk_extensions->isChecked();
    p.XMLToZIP = chk_XMLtoZIP->isChecked();
    p.ZIPToEXE = chk_ZIPtoSFX->isChecked();
    // The last row is the one for a new entry and is not stored.
    for (int row = 0; row + 1 < priorgrid->rowCount(); ++row)
        p.Priorities.push_back({S(CellText(priorgrid, row, 0)), S(CellText(priorgrid, row, 1))});
    return p;
}

void Tpref_dlg::SavePreferences() {
    // Controls that never held the stored values would overwrite them with the design's.
    if (!loaded_)
        return;
    tf::SavePreferences(CurrentPreferences());
}

std::string Tpref_dlg::RevisionText() const { return std::to_string(revspin->value()); }

void Tpref_dlg::SetRevisionText(const std::string& text) {
    // Any text but "2" means revision 1.
    revspin->setValue(text == "2" ? 2 : 1);
}

// Unlike CurrentPreferences this includes the last row, so with 2 entries the result has 3 rows,
// and the third is empty.
std::vector<PriorityEntry> Tpref_dlg::PriorityGridRows() const {
    std::vector<PriorityEntry> rows;
    for (int row = 0; row < priorgrid->rowCount(); ++row)
        rows.push_back({S(CellText(priorgrid, row, 0)), S(CellText(priorgrid, row, 1))});
    return rows;
}

// The search goes through nested children, because a tab widget keeps its pages inside an inner
// stack. An unknown name leaves the current page as it is.
void Tpref_dlg::SelectPage(const QString& pageName) {
    if (QWidget* page = PageControl1->findChild<QWidget*>(pageName))
        PageControl1->setCurrentWidget(page);
}

// ---- showing, activating, hiding, closing ------------------------------------------------------

void Tpref_dlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window returns.
    // Loading then would overwrite changes the user has made but not yet stored.
    if (!event->spontaneous())
        FormShow();
}

void Tpref_dlg::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

bool Tpref_dlg::event(QEvent* event) {
    // Comes with each activation and not just the first, so a folder or memory value that changed
    // meanwhile is shown afresh.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void Tpref_dlg::closeEvent(QCloseEvent* event) {
    host_.ShowMainWindow();
    // Accepting lets Qt hide the window, and the hide event that follows stores the preferences.
    event->accept();
}

bool Tpref_dlg::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application and sees events of other windows too, so whatever is not
    // a key press for a control of this visible window is passed on.
    if (event->type() != QEvent::KeyPress || !isVisible())
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // A popup or dialog opened from here is a window of its own, so Escape in it closes that one
    // and not the settings.
    if (!widget || widget->window() != this)
        return QWidget::eventFilter(watched, event);
    // These keys act before the focused control sees them: Home in the extension field closes the
    // window and does not move the cursor. Returning true keeps the key from reaching the control
    // as well.
    switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_PageDown:
        case Qt::Key_Escape:
        case Qt::Key_Home:
        case Qt::Key_PageUp:
            bucloseClick();
            return true;
        case Qt::Key_F1:
            BuhelpClick();
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

// Runs on each showing by the program. Values are read from the store again each time, so changes
// stored elsewhere while the window was hidden appear, and the restore point button follows what
// the system offers now.
void Tpref_dlg::FormShow() {
    repaint();
    advlanguage->setCurrentIndex(LanguageComboIndex(ActiveLanguage()));
    LoadPreferences();
    BuRestorePoint->setEnabled(
        RestorePointsAvailable(AppSystemRestore()));
}

void Tpref_dlg::FormActivate() {
    // The field shows the folder the program exports to; a stored folder that is missing just now
    // stays in the field, so that hiding the dialog does not store the fallback in its place.
    const bool settledFromStored = !exportDirValue_.empty() && ExportFolder() != exportDirValue_ &&
                                   SettleExportFolder(exportDirValue_, ProgramFolderNow()) == ExportFolder();
    // Say /mnt/usb/ is stored but missing and the host works in the fallback: settling the stored
    // folder gives the host's folder, so the field keeps /mnt/usb/. If the host was given /data/
    // instead, settling does not lead there, and both the field and exportDirValue_ take /data/.
    ed_exportdir->setText(PathText(settledFromStored ? exportDirValue_ : ExportFolder()));
    if (!settledFromStored)
        exportDirValue_ = ExportFolder();
    FillSystemGrid();
}

void Tpref_dlg::FormHide() { SavePreferences(); }

// With calledByExportDialog_ set the main window is left as it is. hide brings on FormHide, which
// stores the preferences.
void Tpref_dlg::bucloseClick() {
    if (!calledByExportDialog_)
        host_.ShowMainWindow();
    hide();
}

void Tpref_dlg::BuhelpClick() { host_.ShowHelpTopic(HelpTopicPreferences); }

void Tpref_dlg::buhelprevisionClick() { host_.ShowHelpTopic(HelpTopicXmlRevision); }

// ---- Dialogs page ------------------------------------------------------------------------------

void Tpref_dlg::advlanguageChange() {
    const QString chosen = advlanguage->currentText();
    // 0 means that no known entry was chosen; then neither language nor file changes.
    int language = 0;
    std::string file;
    if (chosen == QString::fromUtf8(GermanName)) {
        language = LangGerman;
        file = ProgramFolderNow() + std::string(kGermanLanguageFile);
    } else if (chosen == QString::fromUtf8(EnglishName)) {
        language = LangEnglish;
        file = ProgramFolderNow() + std::string(kEnglishLanguageFile);
    }
    if (language != 0) {
        SetActiveLanguage(language);
        // With the error code a failing check does not throw and counts as no file. LanguageFile
        // then keeps its former value, while the language is switched all the same.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            LanguageFile() = file;
    }
    SaveLanguage(advlanguage->currentIndex());
}

void Tpref_dlg::BuShowExportClick() { host_.ShowExportDialog(); }

void Tpref_dlg::bustarttipsClick() { host_.ShowTips(); }

// ---- Power page --------------------------------------------------------------------------------

void Tpref_dlg::cb_priorityChange() {
    ApplyProcessPriority(AppProcessPriority(), S(cb_priority->currentText()));
}

void Tpref_dlg::StepPower(int delta) {
    bool ok = false;
    int value = editpower->text().trimmed().toInt(&ok);
    // Only a damaged stored value is no number: step from the default.
    if (!ok)
        value = 10;
    // Stops at both ends: 100 and +1 stay 100, 0 and -1 stay 0. A text that is no number gives 11
    // on up and 9 on down.
    editpower->setText(QString::number(std::clamp(value + delta, 0, 100)));
}

void Tpref_dlg::spinpowerDownClick() { StepPower(-1); }
void Tpref_dlg::spinpowerUpClick() { StepPower(+1); }

// ---- XML page ----------------------------------------------------------------------------------

void Tpref_dlg::BuPriorAddClick() {
    if (prioredit->text().isEmpty())
        return;
    // Without the block the first setItem below would call PriorityCellChanged, which adds a row
    // for text in the last one. Together with insertRow at the end, one entry would then leave two
    // empty rows.
    const QSignalBlocker block(priorgrid);
    const int last = priorgrid->rowCount() - 1;
    priorgrid->setItem(last, 0, new QTableWidgetItem(prioredit->text()));
    priorgrid->setItem(last, 1, new QTableWidgetItem(QString::number(spinprior->value())));
    priorgrid->insertRow(last + 1);
}

// Text typed straight into the last row would never be stored: it becomes an entry row.
void Tpref_dlg::PriorityCellChanged(int row) {
    if (row != priorgrid->rowCount() - 1)
        return;
    // A last row whose cells are both empty is still the one for a new entry. Text in either
    // column is enough to make it an entry.
    if (CellText(priorgrid, row, 0).isEmpty() && CellText(priorgrid, row, 1).isEmpty())
        return;
    const QSignalBlocker block(priorgrid);
    priorgrid->insertRow(row + 1);
}

void Tpref_dlg::priorgridClickCell(int row, int) { SelectedPriorRow_ = row; }

// With 4 rows the indexes 0 to 2 can be removed. Index 3 is the row for a new entry, and -1 means
// that no cell was clicked since the last load.
void Tpref_dlg::BuPriorDeleteClick() {
    // Only a row that exists, and never the row for a new entry.
    if (SelectedPriorRow_ < 0 || SelectedPriorRow_ >= priorgrid->rowCount() - 1)
        return;
    priorgrid->removeRow(SelectedPriorRow_);
}

// ---- restore point -----------------------------------------------------------------------------

void Tpref_dlg::BuRestorePointClick() {
    if (IsSafeMode()) {
        Message(Ids(211) + "\n" + Ids(212), MsgKind::Error, ButtonSet(MsgButton::Cancel));
        return;
    }
    SystemRestore& restore = AppSystemRestore();
    // Asked again at the time of the click, since FormShow set the button's state when the window
    // came up.
    if (!RestorePointsAvailable(restore)) {
        Message(Ids(301), MsgKind::Error, ButtonSet(MsgButton::Cancel));
        return;
    }
    const RestorePointResult begun = BeginRestorePoint(restore, RestorePointDescription, false);
    // Holds the sequence number of the last attempt, or 0 after a failed one, so no old number is
    // left behind.
    RestorePointSequence() = begun.Ok ? begun.Sequence : 0;
    // Success needs a positive number as well as Ok. The begun point is then closed with the same
    // description and number, and a point that was not begun is not closed.
    if (begun.Ok && begun.Sequence > 0) {
        EndRestorePoint(restore, RestorePointDescription, true, begun.Sequence);
        Message(Ids(302), MsgKind::Information, ButtonSet(MsgButton::Ok));
    } else {
        Message(Ids(300), MsgKind::Error, ButtonSet(MsgButton::Cancel));
    }
}

// ---- system information ------------------------------------------------------------------------

void Tpref_dlg::FillSystemGrid() {
    // One label for each row, in the order SystemInfoValues delivers, which is why 208 stands
    // before 203. A 0 marks a row whose label comes from the loop below. A new row needs its entry
    // at the same position.
    static constexpr int LabelIds[] = {200, 201, 0, 202, 0, 0, 0, 208, 203, 204, 205, 206, 207, 209, 210, 214};
    const std::vector<std::string> values = SystemInfoValues({ProgramFolderNow(), ExportFolder(), {}});
    syslist->clearContents();
    // Stops at the shorter of the two counts, so a short list of values leaves the last rows empty
    // and a long one does not run past the grid.
    for (size_t i = 0; i < values.size() && i < SystemInfoRowCount; ++i) {
        std::string label;
        // Row 2 has a fixed label, and rows 4 to 6 take theirs from VersionedProgramFiles: row 5
        // gets element 1. These are the rows marked 0 above.
        if (i == 2)
            label = "Version";
        else if (i >= 4 && i <= 6)
            label = VersionedProgramFiles[i - 4];
        else
            label = Ids(LabelIds[i]);
        const int row = static_cast<int>(i);
        syslist->setItem(row, 0, new QTableWidgetItem(Q(label)));
        // The last row is the export folder, whose bytes are decoded as a file name; the other
        // values are read as UTF-8.
        syslist->setItem(row, 1, new QTableWidgetItem(i + 1 == SystemInfoRowCount ? PathText(values[i])
                                                                                   : QString::fromUtf8(values[i])));
    }
}

// Reads the texts back from the grid, captions first, so print and export give what the window
// shows in the current language.
std::vector<std::array<std::string, 2>> Tpref_dlg::SystemGridRows() const {
    std::vector<std::array<std::string, 2>> rows;
    rows.push_back({lang_->GetText("syslist.0"), lang_->GetText("syslist.1")});
    for (int row = 0; row < syslist->rowCount(); ++row)
        rows.push_back({S(CellText(syslist, row, 0)), S(CellText(syslist, row, 1))});
    return rows;
}

void Tpref_dlg::buprintClick() {
    const QString html = Q(SystemGridHtml(SystemGridRows()));
    host_.PrintHtml(this, html);
}

void Tpref_dlg::buexportClick() {
    const std::string written = WriteProgramFile(ProgramFolderNow(), SystemGridFileName, SystemGridHtml(SystemGridRows()));
    if (written.empty()) {
        Message(lang_->GetText("SaveFailed") + "\n" + ProgramFolderNow() + SystemGridFileName,
                MsgKind::Error, ButtonSet(MsgButton::Ok));
        return;
    }
    DesktopShell& shell = AppDesktopShell();
    // Failing to open is no failure to save, so the message gives the path where the file lies.
    if (!shell.OpenDocument(written))
        Message(lang_->GetText("NoViewer") + "\n" + written, MsgKind::Information,
                ButtonSet(MsgButton::Ok));
}

// ---- Paths page --------------------------------------------------------------------------------

void Tpref_dlg::BuSelExportDirClick() {
    const QString caption = Q(lang_->GetText("BrowsePaths"));
    const std::optional<std::string> folder = host_.ChooseFolder(this, caption, ed_exportdir->text());
    if (!folder || folder->empty())
        return;
    // The stored value, the field and the host all get this same folder. With exportDirValue_
    // equal to the host's folder, FormActivate has no fallback to sort out when the window becomes
    // active again.
    const std::string chosen = AddBackslash(*folder);
    exportDirValue_ = chosen;
    ed_exportdir->setText(PathText(chosen));
    ed_exportdir->setToolTip(ed_exportdir->text());
    SetExportFolder(chosen);
}

}  // namespace tf
