// The shared block from arbitrary bytes: the record reader
// (LobbyShareBlock::Decode), the token check, and the client's opening of
// an object whose size and content are the input's, which may shrink after
// the opening.
#include "frame/net/LobbyShareMemory.h"
#include "tests/fuzz/FuzzSupport.h"
#include "frame/wire/Channel.h"

#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (FuzzSupport::SilenceLog(), true);
    (void)quiet;
    LobbyShareBlock::Decode(data, std::uint32_t(size));
    CLobbyShareMemory::IsValidToken(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (size < 1)
        return 0;

    // The first byte: where the object ends up after the opening.
    static const QString token = QStringLiteral("fuzz-block-%1").arg(getpid());
    static const QByteArray name = QFile::encodeName(QStringLiteral("/") + token);
    ::shm_unlink(name.constData());
    const int fd = ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    const std::size_t content = size - 1;
    if (::ftruncate(fd, off_t(content)) == 0 && ::pwrite(fd, data + 1, content, 0) == ssize_t(content)) {
        CLobbyShareMemory client;
        if (client.Open(token)) {
            client.Read();
            if (::ftruncate(fd, off_t(data[0] % 24)) == 0) {
                client.Read();
                client.WriteClientWindow(0x01020304u);
                client.Read();
            }
        }
    }
    ::close(fd);
    ::shm_unlink(name.constData());
    return 0;
}
