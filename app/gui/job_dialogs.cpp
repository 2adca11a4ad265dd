/*
 * Builds the Qt folder, job file and text line boxes and runs each modally. Before a box is built,
 * the offscreen platform is ruled out, as exec() would wait there for a click that cannot come.
 * Texts travel as UTF-8, while chosen paths go through QFile's encoding, so that callers get file
 * system bytes. InputBox wraps AskLine and turns its nullopt into the preset.
 */
#include "app/gui/job_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>

#include "platform/message_service.h"
#include "services/dialog_texts.h"
#include "services/language.h"

namespace tf {

namespace {

bool NobodyCanAnswer() { return QGuiApplication::platformName() == QStringLiteral("offscreen"); }

// Both literals must be UTF-8, or the umlaut in "hinzufügen" would be garbled.
QString InLanguage(const char* german, const char* english) {
    return QString::fromUtf8(GermanActive() ? german : english);
}

QString ButtonText(MsgButton button) { return QString::fromStdString(ButtonCaption(button, ActiveLanguage())); }

}  // namespace

std::optional<std::string> QtJobDialogs::BrowseDir(QWidget* parent) {
    return BrowseFolder(parent, InLanguage("Ordnerwahl", "Folder selection").toStdString(),
                        InLanguage("Ordner hinzufügen", "Add folder").toStdString());
}

std::optional<std::string> QtJobDialogs::BrowseFolder(QWidget* parent, const std::string& caption,
                                                      const std::string& title) {
    if (NobodyCanAnswer())
        return std::nullopt;
    QFileDialog dialog(parent, QString::fromStdString(caption));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::LookIn, QString::fromStdString(title));
    // The selection is tested as well, since constFirst() on an empty list is undefined.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> QtJobDialogs::JobFileDialog(QWidget* parent, const std::string& folder, bool forSave) {
    if (NobodyCanAnswer())
        return std::nullopt;
    QFileDialog dialog(parent, InLanguage("Jobdatei auswählen", "Select job file"), QFile::decodeName(folder.c_str()),
                       QStringLiteral("*.tfjb"));
    // A name typed without an extension gets one: "backup" becomes "backup.tfjb".
    dialog.setDefaultSuffix(QStringLiteral("tfjb"));
    dialog.setSizeGripEnabled(true);
    if (forSave) {
        // Choosing the name of the job to save: an existing job file is a normal choice.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Qt would otherwise ask whether to replace the file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    } else {
        // A file to load has to exist, so Qt refuses any other name.
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

std::string QtJobDialogs::InputBox(QWidget* parent, const std::string& caption, const std::string& prompt,
                                   const std::string& preset) {
    // Cancel and an unchanged line give the same value, so the caller cannot tell them apart.
    return AskLine(parent, caption, prompt, preset).value_or(preset);
}

std::optional<std::string> AskLine(QWidget* parent, const std::string& caption, const std::string& prompt,
                                   const std::string& preset) {
    if (NobodyCanAnswer())
        return std::nullopt;
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.setLabelText(QString::fromStdString(prompt));
    dialog.setTextValue(QString::fromStdString(preset));
    // Set by hand, so that the captions follow the program's language and not Qt's.
    dialog.setOkButtonText(ButtonText(MsgButton::Ok));
    dialog.setCancelButtonText(ButtonText(MsgButton::Cancel));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

}  // namespace tf
