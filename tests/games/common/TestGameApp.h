#pragma once
// An application object for the game tests: a run tree of its own in a
// temporary folder (the program in <root>/game/prog, so "ClientConfig.ini"
// lies in <root>/game), and a record of the sounds it was asked to play.
#include "frame/GameApp.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class CTestGameApp : public CGameApp {
public:
    explicit CTestGameApp(int seats = 3)
        : CGameApp(seats)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("game/Sound"));
        QDir(m_dir.path()).mkpath(QStringLiteral("game/Image/Pic01"));
        SetExecutablePath(m_dir.filePath(QStringLiteral("game/prog")));
        SetSkinFolders(
            GetModuleDir() + QStringLiteral("/Image/Pic01/"), GetModuleDir() + QStringLiteral("/Image/"));
    }

    std::unique_ptr<IGameDialog> CreateGameDlg() override { return nullptr; }
    void PlaySoundFile(const QString& path, int, bool) override
    {
        if (m_bSoundOn)
            sounds << path.mid(GetSoundDir().size());
    }

    // The configuration file as bytes; empty when it does not exist.
    QByteArray Config() const
    {
        QFile f(GetConfigIniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void SetConfig(const QByteArray& text) const
    {
        QFile f(GetConfigIniPath());
        if (text.isNull()) {
            f.remove();
            return;
        }
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text);
    }

    QStringList sounds; // file names below the sound folder

private:
    QTemporaryDir m_dir;
};
