#include "app/gui/thauptform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

#include "services/program_folders.h"
#include "app/search/progress.h"
#include "app/search/search_data.h"
#include "platform/folder_path.h"
#include "platform/message_service.h"
#include "platform/power_off.h"
#include "services/atomic_file.h"
#include "services/dialog_texts.h"
#include "services/gui/window_translator.h"
#include "services/inis.h"
#include "services/language.h"
#include "services/process_priority_choice.h"
#include "services/processlog.h"
#include "services/qkutils.h"
#include "services/steplog.h"
#include "services/sysinfo.h"
#include "services/system_folders.h"
#include "services/window_texts.h"

namespace tf {

namespace {

const char* const kUnit = "main";

QString Q(const std::string& s) { return QString::fromStdString(s); }



WindowTexts MainTexts() {
    WindowTexts t;
    t.Caption("buload", "Neu (Alt-N) / Laden (Alt-L)", "New (Alt-N) / Load (Alt-L)")
        .Caption("buresult", "Ergebnisse (Alt-R)", "Results (Alt-R)")
        .Caption("BuLoadResult", "Ergebnis laden", "Load result")
        .Caption("Buclose", "Schließen (F11)", "Close (F11)")
        .Caption("lbl_settings", "<a href=\"#\">Einstellungen</a>", "<a href=\"#\">Settings</a>")
        .Caption("HyperLabel1", "<a href=\"#\">Updates suchen</a>", "<a href=\"#\">Search Updates</a>")
        .Hint("HyperLabel1", "Arbeiten Sie zu Ihrer Sicherheit immer mit der aktuellsten Version!",
              "For security reasons work always with the current available version!")
        .Hint("Image1", "Wenn Sie Hilfe benötigen, klicken Sie hier.", "Click here, if you need any help.")
        .Caption("Label9", "Aktuelle Datei:", "Current file:")
        .Caption("Label1", "Anzahl:", "Number:")
        .Caption("mn_saveas", "Speichern als HTML", "Save as HTML")
        .Caption("mn_help_main", "Haupthilfe lesen", "Display manual")
        .Caption("mn_help_tour", "Tour lesen", "Display Tour")
        .Caption("mn_help_faq", "Häufige Fragen im Internet abfragen", "Frequently Asked Questions on Internet")
        .Caption("WasistneuinVersion1", "Was ist neu in Version..?", "What's new in version...?");
    t.Ids(21, "Fehler: KeyDown fehlerhaft ausgewertet", "Error when pressed key down.")
        .Ids(22, "Versionskontrolle wird gestartet...", "Version control started...")
        .Ids(23, "Die Tandriflex Versionskontrolle wurde aktiviert :", "The version control of Tandriflex was activated:")
        .Ids(24, "Sie benutzen die Version: ", "You are using the version: ")
        .Ids(25, "Versionsnummer der Einstellungen : ", "Version number of settings:")
        .Ids(26, "Bitte überprüfen Sie Ihre Einstellungen . Danke !", "Please control your settings. Thank you!")
        .Ids(27, " Dies ist kein Fehler, sondern nur ein Hinweis !!", "This is not a failure, it`s only an information!")
        .Ids(28, "Versionskontrolle beendet...", "Version control terminated...")
        .Ids(29, "Fehler in der Versionskontrolle aufgetreten!", "Error in version control!")
        .Ids(30, "Fehler: Versionskontrolle fehlerhaft beendet", "Version control terminated with failure!")
        .Ids(32, "Fehler: Processlist für Protokollierung konnte nicht initialisiert werden!",
             "Error: Processlist for controlling cannot be initialized!")
        .Ids(44, "Logbuch für ", "Log file of ")
        .Ids(45, "Betriebssystem: ", "Operating system:")
        .Ids(47, "Freier Speicher: ", "Free memory:")
        .Ids(52, "Aktuelles Verzeichnis wurde auf ", "Current directory ")
        .Ids(53, " gesetzt", " has been set.")
        .Ids(54, "Fehler: Create-Prozedur des Hauptprogramms fehlerhaft durchlaufen!", "Error in procedure create of main program!")
        .Ids(55, "Leider trat ein unbehandelter Fehler auf:", "It happens an unknown error:")
        .Ids(56, "Klasse            : ", "Class         :")
        .Ids(57, "Beschreibung : ", "Description:")
        .Ids(60, "Trat der Fehler nur einmalig auf oder öfter?", "It`s the first time when this error happens or often?")
        .Ids(61, "Bitte melden Sie dem Autor, bei welcher Aktion der Fehler auftrat",
             "Please contact the author and transmit by which action")
        .Ids(62, "und übermitteln Sie die oben angegebenen Werte zur Auswertung !",
             "the error occures. Please transmit the information above")
        .Ids(63, "Tandriflex wird aus Sicherheitsgründen beendet . Nach einem Neu-",
             "also. Tandriflex will be now terminated. After a restart you")
        .Ids(64, "start können Sie das Programm wieder normal benutzen oder versuchen,",
             "can use the program again and can try to reproduce the error!")
        .Ids(65, "den Fehler zu reproduzieren ! Vielen Dank für Ihre Mitarbeit !", "Thank you for your help!")
        .Ids(66, "Beschreibung: ", "Description:")
        .Ids(69, "Unbehandelter Fehler:", "Unknown error:")
        .Ids(77, "Fehler: Activate des Hauptmoduls fehlerhaft durchlaufen", "Error in procedure activate of main program!")
        .Ids(78, "Fehler: 1001", "Error:1001")
        .Ids(79, "Suche wurde gestoppt, wollen Sie das Programm nun beenden?",
             "Search was stopped, do you want to close Tandriflex?")
        .Ids(87, "Fehler: Programm fehlerhaft beendet", "Error when closing the application!");
    return t;
}

// The report's subset of HTML uses the colour names of the other platform.
QString ShownHtml(const std::string& line) {
    QString html = Q(line);
    html.replace(QStringLiteral("\"clnavy\""), QStringLiteral("\"navy\""));
    html.replace(QStringLiteral("\"clred\""), QStringLiteral("\"red\""));
    return html;
}

}  // namespace

std::string GetJobDir() {
    std::string folder = AddBackslash(LoadJobDir());
    if (!IsFolder(folder)) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec && !IsFolder(folder))
            folder = ProgramFolder();
    }
    return folder;
}

std::vector<std::string> THauptform::WelcomeText(int language) {
    if (language == LangGerman)
        return {
            "Herzlich willkommen und vielen Dank, dass Sie",
            "<b><FONT color=\"clnavy\">Tandriflex Prevalux</FONT></b> verwenden!",
            "",
            "Tandriflex findet Dateien mit gleichem Inhalt in den Ordnern, die Sie angeben.",
            "Legen Sie dazu eine neue Suche an oder laden Sie eine gespeicherte:",
            "Klicken Sie auf die Schaltfläche <b>Neu / Laden</b>.",
            "",
            "Nach der Suche zeigt das Ergebnisfenster die gefundenen Gruppen.",
            "",
            "<FONT color=\"clred\"><b>Bitte beachten Sie: Das Programm kann nie wissen, ob ein Duplikat</b></FONT>",
            "<FONT color=\"clred\"><b>gelöscht werden darf. Prüfen Sie jede Datei, bevor Sie sie löschen!</b></FONT>",
        };
    return {
        "Welcome, and thank you for using",
        "<b><FONT color=\"clnavy\">Tandriflex Prevalux</FONT></b>!",
        "",
        "Tandriflex finds files with equal contents in the folders you name.",
        "Create a new search or load a saved one with the button <b>New / Load</b>.",
        "",
        "After the search, the result window shows the groups found.",
        "",
        "<FONT color=\"clred\"><b>Please note: the program can never know whether a duplicate may be deleted.</b></FONT>",
    };
}

THauptform::THauptform(CommandLine commandLine, PowerOff& powerOff, QWidget* parent)
    : QMainWindow(parent), commandLine_(std::move(commandLine)), powerOff_(powerOff) {
    setObjectName(QStringLiteral("Hauptform"));
    BuildControls();
    siLang1 = std::make_unique<WindowTranslator>(this, MainTexts());
    connect(siLang1.get(), &WindowTranslator::languageApplied, this, [this](int) {
        if (!searchRunning_ && report_.empty())
            ClearReport();
    });
    try {
        WriteStepLog(kUnit, 54, "-");
        InitOSInfo();
        osName_ = GetOSDescription();
        WriteStepLog(kUnit, 55, "-");
        jobFolder_ = GetJobDir();
    } catch (...) {
        WriteProcessLog(Ids(54));
    }
    ClearReport();
}

THauptform::~THauptform() = default;

std::string THauptform::Ids(int number) const { return siLang1 ? siLang1->Ids(number) : std::string(); }

void THauptform::BuildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(central);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    buload = button("buload");
    buresult = button("buresult");
    buresult->setEnabled(false);
    BuLoadResult = button("BuLoadResult");
    BuLoadResult->setVisible(false);
    Buclose = button("Buclose");
    top->addWidget(buload);
    top->addWidget(buresult);
    top->addWidget(BuLoadResult);
    top->addStretch();
    lbl_settings = new QLabel(central);
    lbl_settings->setObjectName(QStringLiteral("lbl_settings"));
    HyperLabel1 = new QLabel(central);
    HyperLabel1->setObjectName(QStringLiteral("HyperLabel1"));
    Image1 = new QLabel(QStringLiteral("?"), central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setCursor(Qt::PointingHandCursor);
    top->addWidget(lbl_settings);
    top->addWidget(HyperLabel1);
    top->addWidget(Image1);
    layout->addLayout(top);

    statmemo = new QTextBrowser(central);
    statmemo->setObjectName(QStringLiteral("statmemo"));
    statmemo->setFrameShape(QFrame::NoFrame);
    statmemo->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(statmemo, 1);
    PopStats = new QMenu(this);
    auto* saveAs = PopStats->addAction(QString());
    saveAs->setObjectName(QStringLiteral("mn_saveas"));
    connect(saveAs, &QAction::triggered, this, [this] { SaveReport(); });
    connect(statmemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopStats->popup(statmemo->viewport()->mapToGlobal(p)); });

    Progress_Panel = new QFrame(central);
    Progress_Panel->setObjectName(QStringLiteral("Progress_Panel"));
    Progress_Panel->setVisible(false);
    auto* panel = new QVBoxLayout(Progress_Panel);
    auto* fileRow = new QHBoxLayout;
    Label9 = new QLabel(Progress_Panel);
    Label9->setObjectName(QStringLiteral("Label9"));
    Static_file = new QLabel(Progress_Panel);
    Static_file->setObjectName(QStringLiteral("Static_file"));
    Static_file->setMinimumWidth(100);
    Static_file->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fileRow->addWidget(Label9);
    fileRow->addWidget(Static_file, 1);
    panel->addLayout(fileRow);
    Progress = new QProgressBar(Progress_Panel);
    Progress->setObjectName(QStringLiteral("Progress"));
    panel->addWidget(Progress);
    auto* row = new QHBoxLayout;
    Label1 = new QLabel(Progress_Panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    static_calc = new QLabel(Progress_Panel);
    static_calc->setObjectName(QStringLiteral("static_calc"));
    lbl_size = new QLabel(Progress_Panel);
    lbl_size->setObjectName(QStringLiteral("lbl_size"));
    lbl_time = new QLabel(QStringLiteral("00:00:00"), Progress_Panel);
    lbl_time->setObjectName(QStringLiteral("lbl_time"));
    row->addWidget(Label1);
    row->addWidget(static_calc);
    row->addStretch();
    row->addWidget(lbl_size);
    row->addStretch();
    row->addWidget(lbl_time);
    panel->addLayout(row);
    layout->addWidget(Progress_Panel);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Buclose);
    layout->addLayout(bottom);
    setCentralWidget(central);
    resize(664, 413);

    PopupHelpMenu = new QMenu(this);
    PopupHelpMenu->setObjectName(QStringLiteral("PopupHelp"));
    const auto helpItem = [&](const char* name, std::function<void()> action) {
        auto* a = PopupHelpMenu->addAction(QString());
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [action] { action(); });
    };
    helpItem("mn_help_main", [this] { if (links_.ShowHelpTopic) links_.ShowHelpTopic(10001); });
    helpItem("mn_help_tour", [this] { if (links_.ShowHelpTopic) links_.ShowHelpTopic(10022); });
    helpItem("mn_help_faq", [this] { if (links_.OpenFaq) links_.OpenFaq(); });
    helpItem("WasistneuinVersion1", [this] { if (links_.ShowHelpTopic) links_.ShowHelpTopic(10002); });

    connect(buload, &QPushButton::clicked, this, [this] {
        WriteStepLog(kUnit, 3, "Load Job");
        if (links_.ShowJobWindow)
            links_.ShowJobWindow();
        hide();
    });
    connect(buresult, &QPushButton::clicked, this, [this] {
        WriteStepLog(kUnit, 2, "Show results");
        if (links_.ShowResults)
            links_.ShowResults();
    });
    connect(BuLoadResult, &QPushButton::clicked, this, [this] {
        if (links_.LoadSavedResult)
            links_.LoadSavedResult();
    });
    connect(Buclose, &QPushButton::clicked, this, [this] { close(); });
    connect(lbl_settings, &QLabel::linkActivated, this, [this] {
        WriteStepLog(kUnit, 4, "Show settings");
        if (links_.ShowPreferences)
            links_.ShowPreferences();
    });
    connect(HyperLabel1, &QLabel::linkActivated, this, [this] {
        // The program ends for the updater only when the updater really started.
        if (links_.StartUpdater && links_.StartUpdater())
            close();
    });
}

void THauptform::ClearReport() {
    report_.clear();
    statmemo->clear();
    for (const auto& line : WelcomeText(ActiveLanguage()))
        statmemo->append(ShownHtml(line));
}

void THauptform::ShowProgressPanel(bool visible) { Progress_Panel->setVisible(visible); }

bool THauptform::SaveReport() {
    try {
        std::string content;
        for (const auto& line : report_)
            content += line + "<br>\r\n";
        const std::string file = exportFolder_ + "Search-Log.html";
        if (!WriteFileAtomically(file, content))
            return false;
        MessageDlg(LangText("ID5047") + "\r\n" + file, MsgKind::Information, ButtonSet(MsgButton::Ok));
        return true;
    } catch (...) {
        return false;
    }
}

void THauptform::ReportLine(const std::string& id, const std::string& html) {
    (void)id;
    if (report_.empty())
        statmemo->clear();  // the welcome text gives way to the first line of a search
    report_.push_back(html);
    statmemo->append(ShownHtml(html));
    statmemo->verticalScrollBar()->setValue(statmemo->verticalScrollBar()->maximum());
}

void THauptform::ProgressReset(int64_t maximum) {
    progressValue_ = 0;
    Progress->setRange(0, static_cast<int>(std::min<int64_t>(maximum, INT32_MAX)));
    Progress->setValue(0);
}

void THauptform::ProgressPosition(int64_t position) {
    progressValue_ = position;
    Progress->setValue(static_cast<int>(std::min<int64_t>(position, Progress->maximum())));
}

void THauptform::ProgressStep(int64_t step) {
    progressValue_ += step;
    if (progressValue_ > Progress->maximum())
        progressValue_ = 0;  // a bar past its end starts again, as a stepped bar does
    Progress->setValue(static_cast<int>(progressValue_));
}

void THauptform::SetStaticFile(const std::string& path) {
    const QString text = QFile::decodeName(QByteArray::fromStdString(path));
    Static_file->setText(Static_file->fontMetrics().elidedText(text, Qt::ElideMiddle, Static_file->width()));
    Static_file->setToolTip(text);
}

void THauptform::SetStaticCalc(const std::string& text) { static_calc->setText(Q(text)); }
void THauptform::SetSizeLabel(const std::string& text) { lbl_size->setText(Q(text)); }
void THauptform::SetTimeLabel(const std::string& text) { lbl_time->setText(Q(text)); }

void THauptform::Pump() {
    // Window events at most every 15 ms: the scan asks for them at every entry.
    const int64_t now = TickCount();
    if (now - lastPumpTick_ < 15)
        return;
    lastPumpTick_ = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void THauptform::ShowMessage(MessageKind kind, const std::string& text) {
    MessageDlg(text, static_cast<MsgKind>(static_cast<int>(kind)), ButtonSet(MsgButton::Ok));
}

void THauptform::SetButtonsBusy(bool busy) {
    try {
        WriteStepLog(kUnit, 86, "-");
        for (QWidget* w : {static_cast<QWidget*>(buload), static_cast<QWidget*>(lbl_settings),
                           static_cast<QWidget*>(buresult), static_cast<QWidget*>(BuLoadResult),
                           static_cast<QWidget*>(HyperLabel1)})
            w->setEnabled(!busy);
        searchRunning_ = busy;
        WriteStepLog(kUnit, 87, "-");
    } catch (...) {
        WriteStepLog(kUnit, 88, "Error: Unexpected End");
        MessageDlg(Ids(78), MsgKind::Error, ButtonSet(MsgButton::Cancel));
    }
}

void THauptform::PresentResult(const SearchResult& result) {
    buresult->setEnabled(true);
    if (links_.PresentResult)
        links_.PresentResult(result);
}

void THauptform::AutoExport() {
    if (links_.AutoExport)
        links_.AutoExport();
}

void THauptform::WriteNothingFoundLog() {
    if (links_.WriteNothingFoundLog)
        links_.WriteNothingFoundLog();
}

void THauptform::CloseMainWindow() {
    closeRequested_ = true;
    // After the search has unwound, so that no list is released under it.
    QTimer::singleShot(0, this, [this] { close(); });
}

void THauptform::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    LoadLanguage([] { return DefaultLanguage(); });
    const auto pos = LoadWindowPos();
    move(pos.Left, pos.Top);
    setWindowTitle(Q("Tandriflex Prevalux V " + GetVersionText(true, true, false, false) + " " + GetBuildText()));
    if (startingUp_)
        QTimer::singleShot(0, this, [this] { StartUp(); });
    else
        CheckSavedResult();
}

void THauptform::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !startingUp_)
        CheckSavedResult();
}

void THauptform::SetLoadResultVisible(bool visible) { BuLoadResult->setVisible(visible); }

void THauptform::CheckSavedResult() {
    if (IsFile(exportFolder_ + "Treedata.dat")) {
        BuLoadResult->setVisible(true);
        if (links_.EnableSavedResult)
            links_.EnableSavedResult(true);
    }
}

void THauptform::StartUp() {
    if (!startingUp_)
        return;
    try {
        const Preferences prefs = LoadPreferences();
        if (prefs.Priority >= 0 && prefs.Priority < static_cast<int32_t>(PriorityClassNames.size()))
            ApplyProcessPriority(AppProcessPriority(), PriorityClassNames[static_cast<size_t>(prefs.Priority)]);
        try {
            exportFolder_ = SettleExportFolder(prefs.ExportDir, ProgramFolder());
        } catch (...) {
            MessageDlg(LangText("ID5046"), MsgKind::Error, ButtonSet(MsgButton::Ok));
        }
        StepLog().StepLogFile = exportFolder_ + "_Steplog.log";
        LoadArchiveSettings();
        if (prefs.DeleteLog && IsFile(StepLog().StepLogFile))
            ::unlink(StepLog().StepLogFile.c_str());
        StepLog().StepLogOn = prefs.Steplog;
        WriteStepLog(kUnit, 43, "-");
        LoadExportSettings();
        WriteStepLog(kUnit, 48, "-");
        EnvironmentReport();
        startingUp_ = false;
        WriteStepLog(kUnit, 68, "-");

        const bool german = ActiveLanguage() == LangGerman;
        if (german) {
            WriteStepLog(kUnit, 72, "German language loaded");
            if (IsFile(ProgramFolder() + std::string(kGermanLanguageFile)))
                LanguageFile() = ProgramFolder() + std::string(kGermanLanguageFile);
        } else if (IsFile(ProgramFolder() + std::string(kEnglishLanguageFile))) {
            LanguageFile() = ProgramFolder() + std::string(kEnglishLanguageFile);
        }
        WriteStepLog(kUnit, 76, "-");
        WriteStepLog(kUnit, german ? 77 : 78, german ? "German captions loaded" : "English captions loaded");
        if (links_.SetResultCaptions)
            links_.SetResultCaptions(german, links_.DateKindAccess && links_.DateKindAccess());
        WriteStepLog(kUnit, 1, "-");

        if (!commandLine_.JobOrFolder.empty() || commandLine_.OptAutoStart) {
            WriteStepLog(kUnit, 81, "Job as parameter called");
            WriteStepLog(kUnit, 77345, "Command line options checked and setting of environment done");
            // A folder is searched as a one-folder job even without "-explorer".
            if (commandLine_.OptExplorer || IsFolder(commandLine_.JobOrFolder)) {
                if (links_.NewJobForFolder)
                    links_.NewJobForFolder(commandLine_.JobOrFolder);
            } else if (!commandLine_.JobOrFolder.empty() && links_.LoadJobFile) {
                links_.LoadJobFile(commandLine_.JobOrFolder);
            }
            if (links_.ShowJobWindow)
                links_.ShowJobWindow();
            if (commandLine_.OptAutoStart && links_.StartSearch)
                links_.StartSearch();
        } else {
            CheckVersionChange();
            if (links_.TipsOnStart && links_.TipsOnStart() && links_.ShowTips)
                links_.ShowTips();
        }
        WriteStepLog(kUnit, 82, "-");
    } catch (...) {
        startingUp_ = false;
        WriteStepLog(kUnit, 85, "Error: Unexpected End");
        WriteProcessLog(Ids(77));
    }
    CheckSavedResult();
}

void THauptform::EnvironmentReport() {
    WriteStepLog(kUnit, 112, "Windows-directory: " + SystemFoldersText());
    WriteProcessLog(Ids(44) + "Tandriflex Prevalux");
    WriteProcessLogPChar((Ids(45) + osName_).c_str());
    WriteStepLog(kUnit, 113, "OS: " + osName_);
    try {
        const uint64_t freeKb = GetMemoryStatus(3);
        WriteProcessLogPChar((Ids(47) + FormatThousands(".", static_cast<int64_t>(freeKb)) + " kByte").c_str());
        WriteStepLog(kUnit, 50, "-");
        freeMemoryAtStart_ = freeKb;
        const std::string version = GetVersionText(true, true, true, true);
        WriteProcessLogPChar(("Tandriflex Version: " + version).c_str());
        WriteStepLog(kUnit, 114, "Tandriflex V. " + version);
        WriteProcessLogPChar(("Windows-Language: " + GetWindowsLanguage()).c_str());
        WriteStepLog(kUnit, 53, "-");
        WriteProcessLogPChar(("Windows XP Themes active: " + BoolToText(ThemesActive())).c_str());
        WriteStepLog(kUnit, 56, "-");
        const bool restore = links_.RestorePointsAvailable && links_.RestorePointsAvailable();
        WriteProcessLogPChar(("Systemwiederherstellung möglich - system restore feature available: " + BoolToText(restore)).c_str());
        WriteStepLog(kUnit, 57, "-");
        WriteProcessLogPChar(("MS Word installiert - MS Word installed: " + BoolToText(WordInstalled())).c_str());
        WriteStepLog(kUnit, 58, "-");
        WriteProcessLogPChar(("MS Excel installiert - MS Excel installed: " + BoolToText(ExcelInstalled())).c_str());
        WriteStepLog(kUnit, 59, "-");
        WriteProcessLogPChar((Ids(52) + ProgramFolder() + Ids(53)).c_str());
        WriteStepLog(kUnit, 60, "-");
        const int cpus = GetProcessorCount();
        WriteStepLog(kUnit, 61, "-");
        WriteStepLog(kUnit, 1192, "CPU`s: " + std::to_string(cpus));
        WriteStepLog(kUnit, 116, "Speed: " + GetCpuSpeedText());
        WriteStepLog(kUnit, 117, "Total virtual memory (kb): " + FormatThousands(".", static_cast<int64_t>(GetMemoryStatus(6))));
        WriteStepLog(kUnit, 118, "Available virtual memory (kb): " + FormatThousands(".", static_cast<int64_t>(GetMemoryStatus(7))));
        WriteStepLog(kUnit, 111, "Free physical memory (kb): " + FormatThousands(".", static_cast<int64_t>(freeMemoryAtStart_)));
        WriteStepLog(kUnit, 119, "Total physical memory (kb): " + FormatThousands(".", static_cast<int64_t>(GetMemoryStatus(2))));
        WriteStepLog(kUnit, 62, "-");
    } catch (...) {
    }
}

void THauptform::CheckVersionChange() {
    try {
        WriteStepLog(kUnit, 9, "-");
        WriteProcessLog(Ids(22));
        const std::string running = GetVersionText(true, true, true, true);
        const std::string stored = LoadVersion();
        const bool changed = running != stored;
        WriteStepLog(kUnit, 10, "-");
        if (changed && !stored.empty()) {
            const std::string text = Ids(23) + "\r\n\r\n" + Ids(24) + running + "\r\n" + Ids(25) + stored + "\r\n" +
                                     Ids(26) + "\r\n\r\n" + Ids(27);
            MessageBoxRequest box;
            box.Kind = MsgKind::Plain;
            box.Caption = "Information";
            box.Text = text;
            box.Language = ActiveLanguage();
            AppMessageService().Show(box);
            WriteStepLog(kUnit, 11, "-");
            if (links_.ShowHelpTopic)
                links_.ShowHelpTopic(10002);
            WriteStepLog(kUnit, 12, "-");
        }
        WriteStepLog(kUnit, 13, "-");
        WriteProcessLog(Ids(28));
    } catch (...) {
        WriteStepLog(kUnit, 14, "Error: Unexpected End");
        MessageDlg(Ids(29), MsgKind::Error, ButtonSet(MsgButton::Ok));
        WriteProcessLog(Ids(30));
    }
}

void THauptform::PopupHelp() {
    PopupHelpMenu->popup(mapToGlobal(QPoint(Image1->x(), Image1->y() + Image1->height())));
}

void THauptform::keyPressEvent(QKeyEvent* event) {
    try {
        const auto mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool alt = mods == Qt::AltModifier;
        const int key = event->key();
        if (key == Qt::Key_Escape) {
            // The live flag decides: the passes clear it again, and so does every new run.
            if (!(links_.AbortPending && links_.AbortPending())) {
                if (OnAbort)
                    OnAbort();
                ReportLine("ID5008", LangText("ID5008"));
            }
            return;
        }
        if (key == Qt::Key_F1 || (alt && key == Qt::Key_H)) {
            PopupHelp();
            return;
        }
        if (key == Qt::Key_F11) {
            close();
            return;
        }
        if (searchRunning_)
            return;
        const auto showJob = [this] {
            WriteStepLog(kUnit, 1, "New Job");
            if (links_.ShowJobWindow)
                links_.ShowJobWindow();
        };
        if (alt && key == Qt::Key_L) {
            showJob();
            if (links_.JobLoadCommand)
                links_.JobLoadCommand();
        } else if (alt && key == Qt::Key_N) {
            showJob();
            if (links_.JobNewCommand)
                links_.JobNewCommand();
        } else if (mods == Qt::NoModifier && key == Qt::Key_1) {
            showJob();
        } else if (alt && key == Qt::Key_J) {
            buload->click();
        } else if (alt && key == Qt::Key_R) {
            buresult->click();
        } else if (alt && key == Qt::Key_S) {
            emit lbl_settings->linkActivated(QString());
        } else {
            QMainWindow::keyPressEvent(event);
        }
    } catch (...) {
        WriteProcessLog(Ids(21));
    }
}

void THauptform::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (!RunCloseSequence()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool THauptform::RunCloseSequence() {
    try {
        WriteStepLog(kUnit, 89, "-");
        if (searchRunning_) {
            WriteStepLog(kUnit, 90, "-");
            if (OnAbort)
                OnAbort();
            if (!closeConfirmed_ && !commandLine_.OptAutoEnd && !commandLine_.OptAutoShutdown) {
                const int answer = MessageDlg(Ids(79), MsgKind::Confirmation, MsgButton::Yes | MsgButton::No);
                if (answer == mrNo) {
                    WriteStepLog(kUnit, 91, "-");
                    return false;
                }
            }
            closeConfirmed_ = true;
            WriteStepLog(kUnit, 92, "-");
            // The search unwinds at its next pump; close once it has.
            QTimer::singleShot(50, this, [this] { close(); });
            return false;
        }
        closed_ = true;
        WriteStepLog(kUnit, 93, "Save version number");
        SaveVersion(GetVersionText(true, true, true, true));
        WriteStepLog(kUnit, 94, "-");
        SaveWindowPos(WindowPos{y(), x()});
        WriteStepLog(kUnit, 9889, "-");
        if (links_.SaveSettings)
            links_.SaveSettings();
        WriteStepLog(kUnit, 102, "Save Tandriflex.log");
        if (!SaveProcessLog(ProgramFolder() + "Tandriflex.log"))
            SaveProcessLog(WritableDataFolder() + "Tandriflex.log");
        WriteStepLog(kUnit, 96, "Free associated memory");
        WriteStepLog(kUnit, 10411, "Program successfully closed");
        if (commandLine_.OptAutoEnd || commandLine_.OptAutoShutdown)
            std::fprintf(stderr, "Tandriflex: exports, saved results and the step log are in %s\n",
                         exportFolder_.c_str());
        if (commandLine_.OptAutoShutdown) {
            WriteStepLog(kUnit, 90411, "Shutdown wished");
            if (!ShutdownWindows(EwxPowerOff, powerOff_))
                WriteProcessLog("Power off refused by the system");
            WriteStepLog(kUnit, 11110, "Close application for shutdown");
        }
    } catch (...) {
        closed_ = true;
        WriteProcessLog(Ids(87));
    }
    hide();
    // Closing the main window ends the program, whatever other windows are still open.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    return true;
}

void THauptform::GlobalExceptHandler(const std::string& errorClass, const std::string& message) {
    try {
        WriteStepLog(kUnit, 133, "Error: Global ExceptHandler was called!!");
        WriteStepLog(kUnit, 445, "Error: Error class: " + errorClass);
        WriteStepLog(kUnit, 446, "Error: Error message: " + message);
        // Every running loop stops, so no file action goes on after a failure.
        if (OnAbort)
            OnAbort();
        const std::string crlf = "\r\n";
        const std::string text = Ids(55) + crlf + crlf + Ids(56) + errorClass + crlf + Ids(57) + message + crlf +
                                 Ids(45) + osName_ + crlf + Ids(60) + crlf + crlf + Ids(61) + crlf + Ids(62) + crlf +
                                 crlf + Ids(63) + crlf + Ids(64) + crlf + Ids(65) + crlf + crlf + "LastStep: " +
                                 StepLog().LastStep + crlf + "JobDir: " + jobFolder_ + crlf + "ExportDir: " +
                                 exportFolder_;
        WriteProcessLogPChar((Ids(66) + message).c_str());
        WriteProcessLogPChar((Ids(45) + osName_).c_str());
        MessageBoxRequest box;
        box.Kind = MsgKind::Error;
        box.Caption = Ids(69);
        box.Text = text;
        box.Language = ActiveLanguage();
        AppMessageService().Show(box);
        WriteProcessLogPChar((errorClass + ":" + message + " , " + osName_).c_str());
        if (!SaveProcessLog(ProgramFolder() + "Tandriflex.log"))
            SaveProcessLog(WritableDataFolder() + "Tandriflex.log");
    } catch (...) {
    }
    closed_ = true;
}

}  // namespace tf
