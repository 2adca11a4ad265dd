#pragma once
#include <QObject>
#include <optional>
#include <string>

#include "platform/message_service.h"
#include "services/window_texts.h"

class QWidget;

namespace tf {

// A window's translation component: shows the window's captions and hints in the active language on
// its controls, found by object name, and follows every language switch (SetActiveLanguage), so
// that one switch changes all windows at once. Its message boxes are the translated message dialog.
class WindowTranslator final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowTranslator)

public:
    // A child of Window. The window calls Apply() once its controls exist; until then it shows what
    // its controls were built with.
    WindowTranslator(QWidget* window, WindowTexts texts);
    ~WindowTranslator() override;

    const WindowTexts& Texts() const { return texts_; }
    // The language last applied to the window.
    int Language() const { return language_; }

    void Apply();
    void Apply(int language);

    // Message text "IDS_" + number of this window in the active language; empty when missing.
    std::string GetText(const std::string& key) const;
    std::string Ids(int number) const;
    // The translated message dialog; gives the button pressed (a ModalResult).
    int MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons,
                   std::optional<MsgButton> defaultButton = std::nullopt) const;
    // Null: the program's AppMessageService().
    void SetMessageService(MessageService* service) { service_ = service; }

signals:
    // After the texts of a switch were applied, for the texts a window builds itself.
    void languageApplied(int language);

private:
    QWidget* window_;
    WindowTexts texts_;
    MessageService* service_ = nullptr;
    int language_;
    int listener_;
};

}  // namespace tf
