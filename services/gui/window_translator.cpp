/*
 * Puts a window's stored captions and hints on its controls and repeats this at each language
 * switch. A listener registered in the constructor leads to Apply(int), which looks up the objects
 * by name, sets their properties and then emits languageApplied. Message texts are not kept on
 * controls but looked up when asked for. The constructor applies nothing, so the window has to
 * call Apply() itself once its controls exist.
 */
#include "services/gui/window_translator.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include "services/dialog_texts.h"
#include "services/language.h"

namespace tf {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void SetCaption(QObject* object, QWidget* window, const QString& text) {
    if (object == window) {
        window->setWindowTitle(text);
        return;
    }
    if (auto* page = qobject_cast<QWidget*>(object)) {
        // A page of a tab widget shows its caption on its tab.
        if (auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget()))
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
                // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the
                // page's grandparent. A page it doesn't know gives -1 and falls through to the
                // properties below.
                const int index = tabs->indexOf(page);
                if (index >= 0) {
                    tabs->setTabText(index, text);
                    return;
                }
            }
    }
    const QMetaObject* meta = object->metaObject();
    // The first property the object has wins. "windowTitle" must come last, because every QWidget
    // has it and it would hide the visible text of the others.
    for (const char* property : {"title", "text", "plainText", "windowTitle"}) {
        if (meta->indexOfProperty(property) >= 0) {
            object->setProperty(property, text);
            return;
        }
    }
}

// The window itself when it carries the name, and every child object of that name.
QList<QObject*> ObjectsNamed(QWidget* window, const std::string& name) {
    const QString n = Q(name);
    QList<QObject*> objects = window->findChildren<QObject*>(n);
    if (window->objectName() == n)
        objects.prepend(window);
    return objects;
}

}  // namespace

WindowTranslator::WindowTranslator(QWidget* window, WindowTexts texts)
    : QObject(window), window_(window), texts_(std::move(texts)), language_(LangGerman) {
    // The listener captures this, so the destructor must remove it before the object is gone.
    listener_ = AddLanguageListener([this](int language) { Apply(language); });
}

WindowTranslator::~WindowTranslator() { RemoveLanguageListener(listener_); }

void WindowTranslator::Apply() { Apply(ActiveLanguage()); }

void WindowTranslator::Apply(int language) {
    language_ = language == LangGerman ? LangGerman : LangEnglish;
    for (const auto& [name, pair] : texts_.Captions())
        for (QObject* object : ObjectsNamed(window_, name))
            SetCaption(object, window_, Q(pair.In(language_)));
    for (const auto& [name, pair] : texts_.Hints())
        for (QObject* object : ObjectsNamed(window_, name))
            object->setProperty("toolTip", Q(pair.In(language_)));
    // Emitted last, so texts that a window builds in its handler are not overwritten by the
    // captions above.
    emit languageApplied(language_);
}

std::string WindowTranslator::GetText(const std::string& key) const { return texts_.GetText(key, ActiveLanguage()); }

std::string WindowTranslator::Ids(int number) const { return GetText("IDS_" + std::to_string(number)); }

int WindowTranslator::MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons,
                        std::optional<MsgButton> defaultButton) const {
    // The tf:: is needed: inside the class, the plain name would find this member instead of the
    // free function.
    return tf::MessageDlg(service_ ? *service_ : AppMessageService(), text, kind, buttons, defaultButton);
}

}  // namespace tf
