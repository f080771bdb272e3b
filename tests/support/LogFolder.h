#pragma once
// What the program logged into a folder during a test: every log file there,
// one after the other, as the bytes written.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace TestSupport {

inline QByteArray ReadLogFolder(const QString& folder)
{
    QByteArray all;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(f.filePath());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

} // namespace TestSupport
