/*
 * Lets the user pick the path of an archive from drive, folder and file lists, or type or generate
 * a name, and hands it to the host. The folder list holds the current folder; drive changes feed
 * into it, and the label and the file list are then brought in line with it. Confirming either
 * enters a folder named in the box or passes the path on and hides the dialog. Nothing is written
 * to disk here: the only result is the call to the host.
 */
#include "results/gui/tzipform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sys/stat.h>

#include "platform/message_service.h"
#include "results/archive/archive_dialog_logic.h"
#include "results/archive/archive_dialog_texts.h"
#include "results/gui/named_controls.h"
#include "results/gui/tdirectorylistboxex.h"
#include "results/gui/tdrivecomboboxex.h"
#include "results/gui/tfilelistboxex.h"
#include "services/clock.h"
#include "services/help.h"
#include "services/gui/path_text.h"
#include "services/gui/window_translator.h"
#include "services/language.h"

namespace tf {

namespace {


}  // namespace

// Labels and buttons get just a name here, no caption, and the translator is made last, when they
// all exist. The controls have the dialog as parent or sit in its layout, so Qt deletes them with
// it.
Tzipform::Tzipform(ArchiveChooserHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("zipform"));
    DriveComboBoxEx1_ = new TDriveComboBoxEx(this);
    DriveComboBoxEx1_->setObjectName(QStringLiteral("DriveComboBoxEx1"));
    DirectoryListBoxEx1_ = new TDirectoryListBoxEx(this);
    DirectoryListBoxEx1_->setObjectName(QStringLiteral("DirectoryListBoxEx1"));
    DirectoryListBoxEx1_->setMinimumSize(260, 240);
    FileListBoxEx1_ = new TFileListBoxEx(this);
    FileListBoxEx1_->setObjectName(QStringLiteral("FileListBoxEx1"));
    FileListBoxEx1_->setMinimumSize(260, 240);
    lbl_dir_ = MakeLabel(this, "lbl_dir");
    lbl_dir_->setTextFormat(Qt::PlainText);
    // The starting text is a mask, which BitBtn2Click refuses as a name, so confirming without
    // typing or generating one ends in its error message.
    editfilename_ = new QLineEdit(QStringLiteral("*.*"), this);
    editfilename_->setObjectName(QStringLiteral("editfilename"));
    cb_type_ = new QComboBox(this);
    cb_type_->setObjectName(QStringLiteral("cb_type"));
    // FormActivate reads entry 0, so "*.sqx" must stay first. The entries are added before
    // currentIndexChanged is connected; otherwise the first one would already call cb_typeChange
    // during construction.
    cb_type_->addItems({QStringLiteral("*.sqx"), QStringLiteral("*.exe")});
    auto* open = MakeButton(this, "BitBtn2");
    auto* cancel = MakeButton(this, "BitBtn1");
    auto* generate = MakeButton(this, "BitBtn3");
    auto* help = MakeButton(this, "BitBtn4");
    open->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(MakeLabel(this, "lbl_select"), 0, 0, 1, 2);
    grid->addWidget(DriveComboBoxEx1_, 1, 0);
    grid->addWidget(DirectoryListBoxEx1_, 2, 0);
    grid->addWidget(FileListBoxEx1_, 1, 1, 2, 1);
    grid->addWidget(MakeLabel(this, "lbl_dircaption"), 3, 0, 1, 2);
    grid->addWidget(lbl_dir_, 4, 0, 1, 2);
    grid->addWidget(MakeLabel(this, "lbl_filename"), 5, 0);
    grid->addWidget(MakeLabel(this, "lbl_type"), 5, 1);
    grid->addWidget(editfilename_, 6, 0);
    grid->addWidget(cb_type_, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addWidget(generate);
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);

    // The change handler is called directly after SetDirectory, so the label and the file list
    // follow even if the folder list does not signal a change set from code.
    connect(DriveComboBoxEx1_, &TDriveComboBoxEx::driveChanged, this, [this](const QString& root) {
        DirectoryListBoxEx1_->SetDirectory(root.toStdString());
        DirectoryListBoxEx1Change();
    });
    connect(DirectoryListBoxEx1_, &TDirectoryListBoxEx::directoryChanged, this, [this] { DirectoryListBoxEx1Change(); });
    connect(cb_type_, &QComboBox::currentIndexChanged, this, [this] { cb_typeChange(); });
    connect(open, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(generate, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(help, &QPushButton::clicked, this, [this] { BitBtn4Click(); });

    translator_ = new WindowTranslator(this, ZipFormTexts());
    translator_->Apply();
    translator_->SetMessageService(&host_.Messages());
}

Tzipform::~Tzipform() = default;

// An empty, missing or unreachable folder, or a path to something else, is replaced by the home
// folder. stat follows links, so a link to a folder is accepted.
void Tzipform::StartIn(const std::string& folder) {
    std::string f = folder;
    struct stat sb {};
    if (f.empty() || ::stat(f.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode))
        f = QFile::encodeName(QDir::homePath()).toStdString();
    DriveComboBoxEx1_->BuildList();
    // The order matters: if selecting the drive emits driveChanged, its handler puts the folder
    // list at the drive's root. Setting the folder afterwards makes it the current one either way.
    DriveComboBoxEx1_->SelectFolder(f);
    DirectoryListBoxEx1_->SetDirectory(f);
    DirectoryListBoxEx1Change();
}

std::string Tzipform::Folder() const { return DirectoryListBoxEx1_->Directory(); }

void Tzipform::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

// Called from showEvent, so the label is set anew at each show and the file list takes the mask of
// the first type entry.
void Tzipform::FormActivate() {
    FileListBoxEx1_->SetMask(cb_type_->itemText(0).toStdString());
    lbl_dir_->setText(PathText(DirectoryListBoxEx1_->Directory()));
}

void Tzipform::cb_typeChange() { FileListBoxEx1_->SetMask(cb_type_->currentText().toStdString()); }

void Tzipform::DirectoryListBoxEx1Change() {
    lbl_dir_->setText(PathText(DirectoryListBoxEx1_->Directory()));
    FileListBoxEx1_->SetDirectory(DirectoryListBoxEx1_->Directory());
}

// Has three ways out: an unusable name gives an error, a folder's name opens that folder, and a
// file path goes to the host. Only the last one hides the dialog.
void Tzipform::BitBtn2Click() {
    const std::string name = QFile::encodeName(editfilename_->text()).toStdString();
    // "*.*" and other masks name no file; taken as they stand they would make an archive called "*.sqx".
    if (name.empty() || name.find_first_of("*?") != std::string::npos) {
        translator_->MessageDlg(translator_->Ids(1), MsgKind::Error, ButtonSet(MsgButton::Cancel));
        return;
    }
    const std::string path = ChooserPath(DirectoryListBoxEx1_->Directory(), name);
    struct stat sb {};
    // The box is cleared after entering the folder, so that the same name is not applied again
    // inside it at the next press.
    if (::stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode)) {
        DirectoryListBoxEx1_->SetDirectory(path);
        DirectoryListBoxEx1Change();
        editfilename_->clear();
        return;
    }
    // Only a path that stat cannot reach needs a confirmation; an existing file is taken without a
    // question. Any answer but Yes leaves the dialog open with the typed name still in the box.
    if (::stat(path.c_str(), &sb) != 0) {
        const std::string question = LangText("ID2000") + "\r\n\r\n" + path;
        if (translator_->MessageDlg(question, MsgKind::Confirmation, MsgButton::Yes | MsgButton::No) != mrYes)
            return;
    }
    host_.SetArchiveFileName(path);
    hide();
}

// Only fills the name box, from the language, the local time and the chosen type; the user still
// has to confirm it through BitBtn2Click.
void Tzipform::BitBtn3Click() {
    editfilename_->setText(QString::fromStdString(
        GeneratedArchiveFileName(ActiveLanguage(), LocalNow(), cb_type_->currentText().toStdString())));
}

void Tzipform::BitBtn4Click() { host_.ShowHelpTopic(this, HelpTopicArchiveChooser); }

// Leaves without calling the host, so the archive name set there before stays.
void Tzipform::BitBtn1Click() { hide(); }

}  // namespace tf
