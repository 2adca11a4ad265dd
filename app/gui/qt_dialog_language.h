#pragma once
#include <QString>
#include <memory>

class QTranslator;

namespace tf {

// Qt's own dialogs and standard buttons (file, folder, print, Yes/No) speak the program's language:
// Qt's translations from the distribution, loaded for German and removed again for English, whose
// texts are Qt's own.
class QtDialogLanguage {
public:
    // Follows every language switch from now on, starting with the active language.
    QtDialogLanguage();
    ~QtDialogLanguage();
    QtDialogLanguage(const QtDialogLanguage&) = delete;
    QtDialogLanguage& operator=(const QtDialogLanguage&) = delete;

    void Apply(int language);
    // True while Qt's German texts are installed.
    bool Installed() const { return installed_; }
    // Where Qt's translation files are looked for.
    static QString TranslationsFolder();

private:
    std::unique_ptr<QTranslator> translator_;
    bool installed_ = false;
    int listener_ = 0;
};

}  // namespace tf
