#pragma once
// The HTML pane of the right-hand panel: shows the page a room message or a
// lobby notice names. Only http and https addresses are taken; the page's
// text is shown without scripts or anything it would load.
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;

class CHtmlPane : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHtmlPane(QWidget* parent = nullptr);
    ~CHtmlPane() override;

    // Whether an address may be shown: an absolute http or https URL.
    static bool IsAllowedAddress(const QString& address);
    // Starts showing the page; false (nothing changes) for any other address.
    bool Navigate(const QString& address);
    QUrl CurrentAddress() const { return m_current; }

protected:
    // A page's pictures and style sheets are never loaded: a page from the
    // server cannot make the pane read local files.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QNetworkAccessManager* m_pNetwork = nullptr;
    QUrl m_current;
};
