/*
 * Checks WriteResourceToFile, which copies the file at module/type/name to a target path and
 * reports whether every byte was written. Also checks TypedResource, which joins a base, a type
 * and a name into one path. A temporary directory plays the module and holds one MAP resource
 * named 150.
 */
#include "foundation/core/ResourceFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A module is read like the program's resources: module/type/name.
TEST(ResourceFileTest, WritesEveryByteOrReportsFailure)
{
    QTemporaryDir module;
    ASSERT_TRUE(QDir(module.path()).mkpath(QStringLiteral("MAP")));
    // The 10-byte pattern holds a NUL and 0xFF and is repeated 1000 times, so a copy that stopped
    // at a NUL or altered high bytes would not match.
    const QByteArray content = QByteArray("GameMap\0\x01\xff", 10).repeated(1000);
    {
        QFile f(module.filePath(QStringLiteral("MAP/150")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("GameMap.map"));
    struct Case {
        QString path;
        QString name;
        bool written;
    } cases[] = {
        { target, QStringLiteral("150"), true },
        { out.filePath(QStringLiteral("other.map")), QStringLiteral("151"), false }, // no such resource
        { out.filePath(QStringLiteral("no/such/folder/x.map")), QStringLiteral("150"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(WriteResourceToFile(c.path, c.name, QStringLiteral("MAP"), module.path()), c.written);
    }
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), content);
    // A missing resource leaves no file behind at the target.
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("other.map"))));
    EXPECT_EQ(TypedResource(QStringLiteral(":/res"), QStringLiteral("MAP"), QStringLiteral("151")),
        QStringLiteral(":/res/MAP/151"));
}
