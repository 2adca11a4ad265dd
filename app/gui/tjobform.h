#pragma once
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/job/job_model.h"
#include "app/job/job_settings.h"
#include "platform/message_service.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tf {

class JobDialogs;
class JobFormHost;
class WindowTranslator;

// The job window: where the user defines a search, keeps it in a job file and starts it. The
// controls show the job of Job(); every change of a control goes into it, and every change of it
// (a loaded file, the result window's excludes) shows in the controls, running the controls'
// handlers as a change by the user would.
class TJobForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TJobForm)

public:
    explicit TJobForm(JobFormHost& host, QWidget* parent = nullptr);
    ~TJobForm() override;

    JobModel& Job() { return model_; }
    const JobSettings& Settings() const { return model_.Settings(); }

    // The job differs from the one last saved or loaded.
    bool JobModified() const { return jobModified_; }
    void SetJobModified(bool modified) { jobModified_ = modified; }

    // Null: the program's message service and the Qt dialogs.
    void SetMessageService(MessageService* service);
    void SetDialogs(JobDialogs* dialogs);

    // Checks the job and runs the search; false when the job could not start.
    bool BuStartClick();
    // True when the search may start.
    bool ValidateJob();
    // Shows the page of the sender's tag (100 to 105).
    void BuPathClick(QObject* sender);
    void BuNewJobClick();
    void BuLoadJobClick();
    void BuSaveJobClick();
    void BuSearchJobFileClick();
    // False when the file or folder gave no job (the load says why in its box).
    bool LoadJobFile(const std::string& fileName);
    bool NewJobForFolder(const std::string& folder);
    void BuHelpClick();

    // The pattern presets.
    void BuildPresetMenu();
    void BuSelectionClick();
    void PresetItemClick(QAction* item);
    // The file the menu was last built from (also when it does not exist).
    const std::string& PresetFile() const { return presetFile_; }
    QMenu* PopExtensions() const { return popExtensions_; }

    // The list commands.
    void BuAddPathClick();
    void BuAddFolderClick();
    void BuAllLocalClick();
    void BuRemovableClick();
    void BuAllCDClick();
    void BitBtn1Click();
    void BuAddFilesClick();
    void BuSearchExcludeClick();
    void BuAddExcludeClick();
    void mn_remove_folderClick();
    void mn_clearPathsClick();
    void mn_remove_fileClick();
    void Listeleeren1Click();
    void mn_remove_excludeClick();
    void Listeleeren2Click();
    void BuCancelClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildPathPage();
    void BuildFilesPage();
    void BuildExcludesPage();
    void BuildHashesPage();
    void BuildExportsPage();
    void BuildOptionsPage();
    void BuildJobGroup();
    void ConnectHandlers();

    // A control changed: the job takes its value, unless the window is showing the job; a control
    // whose handler does so marks the job modified.
    void ControlChanged(const std::function<void(JobSettings&)>& store, bool marks);
    // A command changed the job: the controls follow, and the job is modified.
    void Command(const std::function<void(JobSettings&)>& edit);
    // Shows the job in the controls; their handlers run for what changed.
    void ShowJob();
    void ApplyEnableRules();
    void AddDrives(int driveType);
    void ShowInfo(const std::string& id);
    int ShowBox(const std::string& text, MsgKind kind, MsgButtons buttons);
    std::string JobFolderOrDefault() const;

    JobFormHost& host_;
    JobModel model_;
    WindowTranslator* lang_ = nullptr;
    MessageService* messages_ = nullptr;
    std::unique_ptr<JobDialogs> ownDialogs_;
    JobDialogs* dialogs_ = nullptr;
    bool jobModified_ = false;
    bool showing_ = false;  // ShowJob is putting the job into the controls
    bool storing_ = false;  // a control is putting its value into the job
    std::string presetFile_;

public:
    // The controls, by the names the rest of the program knows them by.
    QLabel* lbl_description = nullptr;
    QPushButton *BuPath = nullptr, *BuFiles = nullptr, *BuExcludes = nullptr, *BuCalc = nullptr,
                *BuExports = nullptr, *BuOptions = nullptr, *BuHelp = nullptr;
    QGroupBox *grp_path = nullptr, *grp_files = nullptr, *grp_excludes = nullptr, *grp_Export = nullptr,
              *grp_hashes = nullptr, *grp_options = nullptr, *grp_jobs = nullptr, *grp_calc = nullptr;
    QPlainTextEdit* infomemo = nullptr;

    QLineEdit* Ed_Folder = nullptr;
    QPushButton *BuAddPath = nullptr, *BuAddFolder = nullptr, *BuAllLocal = nullptr, *BuRemovable = nullptr,
                *BuAllCD = nullptr, *BitBtn1 = nullptr;
    QListWidget* lb_paths = nullptr;
    QCheckBox* chk_recursive = nullptr;

    QCheckBox* chk_files_all = nullptr;
    QTabWidget* pg_files = nullptr;
    QListWidget* lb_files = nullptr;
    QLineEdit* ed_extensions = nullptr;
    QPushButton *BuAddFiles = nullptr, *BuSelection = nullptr;
    QRadioButton *rd_wildcards = nullptr, *rd_regular = nullptr;
    QCheckBox *chk_files_UseAttr = nullptr, *chk_files_hidden = nullptr, *chk_files_system = nullptr,
              *chk_files_readonly = nullptr, *chk_files_archive = nullptr, *chk_files_compressed = nullptr;
    QCheckBox* chk_files_UseSizes = nullptr;
    QRadioButton *chk_files_sizeabs = nullptr, *chk_files_sizeupto = nullptr, *chk_files_size_smaller = nullptr,
                 *chk_files_sizerange = nullptr;
    QLineEdit *ed_abs_size = nullptr, *ed_size_upto = nullptr, *ed_size_smaller = nullptr, *ed_range_start = nullptr,
              *ed_range_end = nullptr;
    QCheckBox* chk_files_UseDates = nullptr;
    QRadioButton *rd_date_abs = nullptr, *rd_date_range = nullptr, *rd_access = nullptr, *rd_change = nullptr;
    QDateEdit *dt_abs = nullptr, *dt_from = nullptr, *dt_to = nullptr;

    QLineEdit* ed_exclude = nullptr;
    QPushButton *BuSearchExclude = nullptr, *BuAddExclude = nullptr;
    QListWidget* lb_excludes = nullptr;

    QTabWidget* pg_hashes = nullptr;
    QCheckBox *chk_use_vorthane = nullptr, *chk_b2b = nullptr, *chk_use_secure = nullptr, *chk_use_unsecure = nullptr,
              *chk_filename_noext = nullptr, *chk_filename_ext = nullptr, *chk_filesize = nullptr,
              *chk_filedate = nullptr;
    QPushButton *BuHelpSecure = nullptr, *BuHelpUnsecure = nullptr;

    QCheckBox* chk_export_auto = nullptr;
    QPushButton *BuSetXML = nullptr, *BuSetPaths = nullptr;
    QCheckBox *chk_option_autoshutdown = nullptr, *chk_option_folder = nullptr;

    QLineEdit *ed_description = nullptr, *Ed_filename = nullptr;
    QPushButton *BuSearchJobFile = nullptr, *BuNewJob = nullptr, *BuLoadJob = nullptr, *BuSaveJob = nullptr,
                *BuCancel = nullptr, *BuStart = nullptr;

    QMenu *PopFiles = nullptr, *PopFolder = nullptr, *PopExcludes = nullptr;
    QAction *mn_remove_file = nullptr, *Listeleeren1 = nullptr, *mn_remove_folder = nullptr,
            *mn_clearPaths = nullptr, *mn_remove_exclude = nullptr, *Listeleeren2 = nullptr;

private:
    QButtonGroup *maskKind_ = nullptr, *sizeMode_ = nullptr, *dateMode_ = nullptr, *dateKind_ = nullptr,
                 *calc_ = nullptr;
    QMenu* popExtensions_ = nullptr;
};

}  // namespace tf
