/*
 * Collects bytes from a descriptor whenever the event loop reports it readable. Each complete
 * newline-ended line is emitted as LineRead, trimmed, with empty lines skipped. End of input or a
 * hard read error disables the notifier and emits Finished. The PeerScript helpers split a line on
 * spaces and turn a hex word into bytes.
 */
#include "peers/LineReader.h"

#include <QSocketNotifier>
#include <cerrno>
#include <unistd.h>

LineReader::LineReader(int fd, QObject* parent)
    : QObject(parent)
    , m_fd(fd)
    , m_notifier(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { OnReadable(); });
}

LineReader::~LineReader() = default;

void LineReader::OnReadable()
{
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        m_notifier->setEnabled(false);
        Q_EMIT Finished();
        return;
    }
    m_pending.append(buffer, n);
    // A script line has no business being longer than a few messages.
    if (m_pending.size() > 1 << 20)
        m_pending.clear();
    qsizetype nl;
    // A trailing partial line stays in m_pending until a later read brings its newline.
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(nl)).trimmed();
        m_pending.remove(0, nl + 1);
        if (!line.isEmpty())
            Q_EMIT LineRead(line);
    }
}

namespace PeerScript {
QStringList Words(const QString& line)
{
    return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
QByteArray Hex(const QString& word)
{
    return word == QStringLiteral("-") ? QByteArray() : QByteArray::fromHex(word.toLatin1());
}
} // namespace PeerScript
