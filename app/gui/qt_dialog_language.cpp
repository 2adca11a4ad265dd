/*
 * Installs or removes one Qt translator as the program's language changes, with installed_
 * recording whether the application currently has it.
 */
#include "app/gui/qt_dialog_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "services/language.h"
#include "services/steplog.h"

namespace tf {

QtDialogLanguage::QtDialogLanguage() : translator_(std::make_unique<QTranslator>()) {
    listener_ = AddLanguageListener([this](int language) { Apply(language); });
    Apply(ActiveLanguage());
}

QtDialogLanguage::~QtDialogLanguage() {
    // The listener holds this object's address, so it goes first; a later language switch would
    // otherwise call a destroyed object.
    RemoveLanguageListener(listener_);
    if (installed_)
        QCoreApplication::removeTranslator(translator_.get());
}

QString QtDialogLanguage::TranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

void QtDialogLanguage::Apply(int language) {
    const bool german = language == LangGerman;
    // Keeps the translator from being installed twice. After a failed load installed_ stays false,
    // so the next switch to German tries again.
    if (german == installed_)
        return;
    if (!german) {
        QCoreApplication::removeTranslator(translator_.get());
        installed_ = false;
        return;
    }
    // "qtbase" holds the dialogs and buttons; without the package they stay English.
    if (translator_->isEmpty() && !translator_->load(QStringLiteral("qtbase_de"), TranslationsFolder())) {
        WriteStepLog("main", 120, "Qt translations not found in " + TranslationsFolder().toStdString());
        return;
    }
    installed_ = QCoreApplication::installTranslator(translator_.get());
}

}  // namespace tf
