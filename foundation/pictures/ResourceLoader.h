#pragma once
// Reads a named resource file, either from a base folder on disk or from an
// entry of a (password-protected) picture archive.
#include <QByteArray>
#include <QString>
#include <memory>

// One file read whole into memory.
struct CResourceFile {
    QByteArray name; // the name it was asked for
    QByteArray data;
    int Length() const { return int(data.size()); }
};

class CResourceLoader {
public:
    // Entry name that stands for "any entry": the archive's last one.
    static QByteArray AnyEntryName();

    void SetBaseFolder(const QString& folder) { m_baseFolder = folder; }
    // An empty archive path reads plain files below the base folder.
    void SetArchive(const QString& archivePath, const QByteArray& password)
    {
        m_archive = archivePath;
        m_password = password;
    }
    // The file or entry, or null when it cannot be read.
    std::unique_ptr<CResourceFile> Load(const QByteArray& name) const;

private:
    QString m_baseFolder;
    QString m_archive;
    QByteArray m_password;
};
