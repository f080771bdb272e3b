#pragma once
// Reads text lines from a descriptor (the peers read their script commands
// from standard input) without blocking the event loop.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

class LineReader : public QObject {
    Q_OBJECT
public:
    explicit LineReader(int fd, QObject* parent = nullptr);
    ~LineReader() override;

Q_SIGNALS:
    void LineRead(const QString& line);
    void Finished();

private:
    void OnReadable();

    int m_fd;
    QByteArray m_pending;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

namespace PeerScript {
// Splits a command line into words; hex arguments become bytes.
QStringList Words(const QString& line);
QByteArray Hex(const QString& word);
} // namespace PeerScript
