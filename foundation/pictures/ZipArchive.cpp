#include "foundation/pictures/ZipArchive.h"

#include "foundation/core/Log.h"

#include <QFile>
#include <memory>
#include <zip.h>

namespace ZipArchive {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

std::optional<QByteArray> ReadEntry(
    const QString& archivePath, const QByteArray& entryName, const QByteArray& password)
{
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return std::nullopt;
    if (!password.isEmpty())
        zip_set_default_password(archive.get(), password.constData());

    zip_int64_t index = -1;
    if (entryName.isEmpty()) {
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        if (count <= 0)
            return std::nullopt;
        index = count - 1;
    } else {
        QByteArray name = entryName;
        name.replace('\\', '/');
        index = zip_name_locate(archive.get(), name.constData(), ZIP_FL_NOCASE | ZIP_FL_ENC_RAW);
        if (index < 0)
            return std::nullopt;
    }

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    if (st.size > zip_uint64_t(kMaxEntrySize)) {
        WriteLog("archive entry too large: %llu bytes", static_cast<unsigned long long>(st.size));
        return std::nullopt;
    }

    // Only what the archives are made with: stored or deflated entries,
    // plain or with the classic password. (libzip also leaks when opening an
    // entry of a method it cannot read fails.)
    if (!(st.valid & ZIP_STAT_COMP_METHOD)
        || (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE))
        return std::nullopt;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE
        && st.encryption_method != ZIP_EM_TRAD_PKWARE)
        return std::nullopt;

    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!file)
        return std::nullopt;

    // The size in the directory is only a claim: read what is really there
    // and accept the entry only when both agree and the CRC checks out.
    QByteArray data;
    data.resize(qsizetype(st.size));
    zip_uint64_t total = 0;
    while (total < st.size) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + total, st.size - total);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        total += zip_uint64_t(n);
    }
    if (total != st.size)
        return std::nullopt;
    // One more read must report the end; it is also where the CRC is checked.
    char extra = 0;
    if (zip_fread(file.get(), &extra, 1) != 0)
        return std::nullopt;
    if (zip_fclose(file.release()) != 0)
        return std::nullopt;
    return data;
}

} // namespace ZipArchive
