/*
 * Turns a message request into a modal QMessageBox and the clicked button back into a ModalResult.
 * Where nobody can answer, no box is built and the request goes to the unattended answer.
 * Otherwise the box gets its text, then the optional details pane, then the buttons, whose
 * pointers are the keys for finding the result once exec returns.
 */
#include "platform/gui/qt_message_service.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>

namespace tf {

namespace {

QMessageBox::Icon IconOf(MsgKind kind) {
    switch (kind) {
        case MsgKind::Warning: return QMessageBox::Warning;
        case MsgKind::Error: return QMessageBox::Critical;
        case MsgKind::Information: return QMessageBox::Information;
        case MsgKind::Confirmation: return QMessageBox::Question;
        case MsgKind::Plain: break;
    }
    return QMessageBox::NoIcon;
}

// The role guides where Qt places the button in the desktop's style. The answer is not read from
// it, so several buttons may share one role.
QMessageBox::ButtonRole RoleOf(MsgButton button) {
    switch (button) {
        case MsgButton::Yes:
        case MsgButton::All:
        case MsgButton::YesToAll: return QMessageBox::YesRole;
        case MsgButton::No:
        case MsgButton::NoToAll: return QMessageBox::NoRole;
        case MsgButton::Cancel:
        case MsgButton::Abort: return QMessageBox::RejectRole;
        case MsgButton::Ok:
        case MsgButton::Retry:
        case MsgButton::Ignore: break;
    }
    return QMessageBox::AcceptRole;
}

// Widgets need a QApplication: the cast gives null when there is no application object and also
// when it is only a QCoreApplication. The platform name is asked only after that test.
bool NobodyCanAnswer() {
    return !qobject_cast<QApplication*>(QCoreApplication::instance()) ||
           QGuiApplication::platformName() == QStringLiteral("offscreen");
}

}  // namespace

int QtMessageService::Show(const MessageBoxRequest& request) {
    if (NobodyCanAnswer())
        return AnswerUnattended(request);

    QString text = QString::fromStdString(request.Text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(IconOf(request.Kind), QString::fromStdString(request.Caption), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);  // file names are shown as they are, never as markup
    if (!request.Details.empty()) {
        // Below the text, always open: the box's own details button would need Qt's translations.
        auto* details = new QPlainTextEdit(QString::fromStdString(request.Details), &box);
        details->setObjectName(QStringLiteral("details"));
        details->setReadOnly(true);
        details->setLineWrapMode(QPlainTextEdit::NoWrap);
        details->setMinimumSize(560, details->fontMetrics().lineSpacing() * 12);
        // Between the text and the buttons.
        auto* grid = qobject_cast<QGridLayout*>(box.layout());
        auto* buttons = box.findChild<QDialogButtonBox*>();
        // The layout belongs to QMessageBox, so its parts are looked up and may be absent. With a
        // grid but no button row found, the pane goes into a new last row.
        const int at = grid && buttons ? grid->indexOf(buttons) : -1;
        if (at >= 0) {
            int row = 0, column = 0, rows = 0, columns = 0;
            // With the buttons in row 2, the pane takes row 2 across all columns and the buttons
            // move to row 3, keeping their column and spans.
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            grid->removeWidget(buttons);
            grid->addWidget(details, row, 0, 1, grid->columnCount());
            grid->addWidget(buttons, row + 1, column, rows, columns);
        } else if (grid) {
            grid->addWidget(details, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }

    std::map<QAbstractButton*, int> results;
    const int escape = EscapeResultOf(request.Buttons);
    for (MsgButton b : ButtonList(request.Buttons)) {
        QPushButton* button =
            box.addButton(QString::fromStdString(ButtonCaption(b, request.Language)), RoleOf(b));
        results[button] = ModalResultOf(b);
        if (b == request.DefaultButton)
            box.setDefaultButton(button);
        // For Yes and No the escape result is mrNo, so Esc presses No. For Retry and Ignore it is
        // mrNone, which no listed button gives, and no escape button is set here.
        if (ModalResultOf(b) == escape)
            box.setEscapeButton(button);
    }
    box.exec();
    const auto it = results.find(box.clickedButton());
    // A box closed without one of the listed buttons gives the escape result, or mrCancel where
    // the set has none, so mrNone is not returned.
    return it != results.end() ? it->second : (escape != mrNone ? escape : int{mrCancel});
}

}  // namespace tf
