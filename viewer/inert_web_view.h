#pragma once
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

class QWebEngineProfile;

namespace pellucor {

// Lets through only what lies on this machine: local files, inline data.
class LocalOnlyInterceptor final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalOnlyInterceptor)

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
    static bool Allowed(const QUrl& url);
};

// A page that shows one file and goes nowhere else: no other main-frame address, no new windows.
class OneFilePage final : public QWebEnginePage {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OneFilePage)

public:
    OneFilePage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}
    void SetFile(const QUrl& file) { file_ = file; }
    static bool Accepts(const QUrl& file, const QUrl& target, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    QUrl file_;
};

// The web view of the viewer: content from outside stays inert. It runs no scripts and no
// plugins, loads nothing from the network, keeps nothing on disk and shows only its one file.
class InertWebView final : public QWebEngineView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InertWebView)

public:
    explicit InertWebView(QWidget* parent);
    ~InertWebView() override;
    void ShowFile(const QUrl& file);
    OneFilePage* Page() const { return page_; }

private:
    QWebEngineProfile* profile_;
    LocalOnlyInterceptor* interceptor_;
    OneFilePage* page_ = nullptr;
};

}  // namespace pellucor
