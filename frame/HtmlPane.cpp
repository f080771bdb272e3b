#include "frame/HtmlPane.h"

#include "foundation/core/Log.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace {
// A page larger than this is cut: the pane shows a notice, not a site.
constexpr qint64 kMaxPageBytes = 512 * 1024;
} // namespace

CHtmlPane::CHtmlPane(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
}

CHtmlPane::~CHtmlPane() = default;

bool CHtmlPane::IsAllowedAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool CHtmlPane::Navigate(const QString& address)
{
    if (!IsAllowedAddress(address)) {
        WriteLog("HTML pane: address refused");
        return false;
    }
    m_current = QUrl(address.trimmed(), QUrl::StrictMode);
    if (!m_pNetwork)
        m_pNetwork = new QNetworkAccessManager(this);
    QNetworkRequest request(m_current);
    // A redirect could lead to another scheme: none is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(15000);
    QNetworkReply* reply = m_pNetwork->get(request);
    const QUrl wanted = m_current;
    connect(reply, &QNetworkReply::finished, this, [this, reply, wanted] {
        reply->deleteLater();
        if (wanted != m_current || reply->error() != QNetworkReply::NoError)
            return;
        const QByteArray page = reply->read(kMaxPageBytes);
        const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower();
        QStringDecoder decode(type.contains(QLatin1String("utf-8")) ? "UTF-8" : "GB18030");
        // Rich text without any resource: pictures and style sheets of the
        // page are not fetched.
        setHtml(decode(page));
    });
    return true;
}

QVariant CHtmlPane::loadResource(int, const QUrl&)
{
    return QVariant();
}
