/*
 * Shows one local file in a web view whose page cannot wander off. Two checks work together: the
 * page judges navigations, and the interceptor on the profile judges the requests made while
 * content loads. Both rest on the same rule for addresses, except that the main frame is held to
 * the one file set by ShowFile. The constructor sets up the profile before it creates the page on
 * it.
 */
#include "viewer/inert_web_view.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace pellucor {

// A list of what is allowed, so any other scheme, http and https included, is refused, and so is
// an address without a scheme.
bool LocalOnlyInterceptor::Allowed(const QUrl& url) {
    const QString scheme = url.scheme();
    return scheme == QLatin1String("file") || scheme == QLatin1String("data");
}

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    if (!Allowed(info.requestUrl()))
        info.block(true);
}

bool OneFilePage::Accepts(const QUrl& file, const QUrl& target, bool isMainFrame) {
    if (isMainFrame)
        return target.adjusted(QUrl::RemoveFragment) == file.adjusted(QUrl::RemoveFragment);
    return LocalOnlyInterceptor::Allowed(target);
}

bool OneFilePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return Accepts(file_, url, isMainFrame);
}

// A null page tells the engine that no window is opened for the request.
QWebEnginePage* OneFilePage::createWindow(WebWindowType) { return nullptr; }

InertWebView::InertWebView(QWidget* parent)
    : QWebEngineView(parent), profile_(new QWebEngineProfile(this)), interceptor_(new LocalOnlyInterceptor(this)) {
    // A profile without a storage name keeps its cookies and cache in memory only.
    profile_->setUrlRequestInterceptor(interceptor_);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    // Set on the profile, these are the defaults of the page created on it below.
    QWebEngineSettings* s = profile_->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::WebGLEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    page_ = new OneFilePage(profile_, this);
    setPage(page_);
}

// The page goes before its profile, which the engine requires.
InertWebView::~InertWebView() { delete page_; }

// The file must be set before the load: acceptNavigationRequest compares the address with file_
// and would refuse the new file while the old one is still stored there.
void InertWebView::ShowFile(const QUrl& file) {
    page_->SetFile(file);
    page_->load(file);
}

}  // namespace pellucor
