/*
 * Implements the application object that every game client derives from. Start-up records the
 * command line and refuses a bare start for lobby-only editions. It then installs the quit-signal
 * handler, the font and skin services and the skin folder from ClientConfig.ini, and finally
 * creates the game's dialog and opens its window. Every folder helper is derived from the
 * executable path fixed in the constructor. The seat helpers rotate table seats so that the own
 * seat shows at GetLastSeat() and the seats after it fill views 0 onward.
 */
#include "frame/GameApp.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Helpers.h"
#include "foundation/core/IniFile.h"
#include "foundation/core/Log.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/core/WinPath.h"
#include "foundation/pictures/FontSetup.h"
#include "foundation/skin/SkinServices.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/WaveSound.h"
#include "frame/GameFrameDlg.h"
#include "frame/net/SignalQuit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdarg>
#include <cstring>

namespace {
CGameApp* g_app = nullptr;

QString Caption()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

int Modulo(int value, int n)
{
    // C++ % keeps the dividend's sign, so adding n again makes the result non-negative: Modulo(-1,
    // 4) = ((-1 % 4) + 4) % 4 = 3.
    return ((value % n) + n) % n;
}
} // namespace

CGameApp::CGameApp(int playerCount, const Edition& edition)
    : m_nPlayerCount(playerCount)
    , m_Edition(edition)
{
    // Without a QCoreApplication, the path is resolved from the running process's /proc link
    // instead.
    m_strExePath = QCoreApplication::instance()
        ? QCoreApplication::applicationFilePath()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    // The most recently constructed object becomes the instance; the destructor clears it only if
    // it is still this one.
    g_app = this;
}

CGameApp::~CGameApp()
{
    m_pGameDlg.reset();
    m_pSignalQuit.reset();
    if (g_app == this)
        g_app = nullptr;
}

CGameApp* CGameApp::Instance()
{
    return g_app;
}

bool CGameApp::InitInstance(const QStringList& arguments)
{
    m_strCommandLine = arguments.mid(1).join(QLatin1Char(' '));
    // A size of 1 or less means only the program name was passed.
    if (NeedsLobbyCommandLine() && arguments.size() <= 1) {
        SystemMessageBox(nullptr, QStringLiteral("请从游戏大厅启动!"), Caption(), MB_OK);
        return false;
    }

    // Before the window opens its link endpoints: a request to end that
    // arrives from then on still removes them.
    if (QCoreApplication::instance() && !m_pSignalQuit) {
        m_pSignalQuit = std::make_unique<CSignalQuit>();
        QObject::connect(m_pSignalQuit.get(), &CSignalQuit::Quitting,
            [](int signal) { WriteLog("ended by signal %d", signal); });
    }

    // The face names of the layout files and skins map onto installed fonts;
    // picture and sound failures are shown in the plain message box.
    if (QCoreApplication::instance())
        InstallFontSubstitutions();
    InstallSkinServices();
    ReadSkinFolder();

    m_pGameDlg = CreateGameDlg();
    if (!m_pGameDlg) {
        const QString reason = QStringLiteral("游戏主窗口创建失败");
        SystemMessageBox(
            nullptr, QStringLiteral("由于 [ %1 ] 游戏程序即将退出。").arg(reason), Caption(), MB_ICONERROR);
        return false;
    }
    m_pGameDlg->CreateDialogWindow();
    return true;
}

int CGameApp::ExitInstance()
{
    m_pGameDlg.reset();
    m_pSignalQuit.reset();
    return 0;
}

void CGameApp::ReadSkinFolder()
{
    const QString ini = GetConfigIniPath();
    if (!FileExists(ini))
        return;
    // The stored value is capped at 259 characters.
    QString value
        = CIniFile(ini).GetString(QStringLiteral("皮肤"), QStringLiteral("path"), QString()).left(259);
    // A value starting with a backslash is read as relative, so "\Skin" becomes ".\Skin".
    if (value.startsWith(QLatin1Char('\\')))
        value.prepend(QLatin1Char('.'));
    // A relative value lies under the program's folder; an absolute one
    // replaces it.
    QString combined = value.isEmpty() ? GetModuleDir() : WinPath::ToDiskPath(value, GetModuleDir());
    // The stored path may lack its closing separator; the skin number is
    // read just before it.
    if (!combined.endsWith(QLatin1Char('/')))
        combined += QLatin1Char('/');
    // The colours are program-wide: the dialogs made from here on, the
    // frame's own first, take them.
    CGameFrameDlg::LoadSkinColors(combined);
    // Only a skin path containing "Image" selects a picture folder; any other path leaves the
    // earlier picture and skin folders unchanged.
    if (!combined.contains(QStringLiteral("Image")))
        return;
    // These are the two characters before the trailing slash: ".../Image/Skin03/" gives "03", so
    // the picture folder becomes Image/Pic03/. Non-digit characters give 0, which selects Pic00/.
    const QString digits = combined.left(combined.size() - 1).right(2);
    const int number = IsNumericText(digits, 2) ? AtoI(digits) : 0;
    SetSkinFolders(
        GetModuleDir() + QStringLiteral("/Image/") + QString::asprintf("Pic%02d/", number), combined);
}

void CGameApp::SetSkinFolders(const QString& picDir, const QString& skinDir)
{
    m_strPicDir = picDir;
    m_strSkinDir = skinDir;
}

QString CGameApp::GetConfigIniPath() const
{
    return GetModuleDir() + QStringLiteral("/ClientConfig.ini");
}

QString CGameApp::GetRootDir() const
{
    // This drops the last two path components: "/opt/game/bin/app" gives "/opt/game". A path with
    // fewer separators gives an empty string.
    QString path = m_strExePath;
    for (int i = 0; i < 2; ++i) {
        const qsizetype sep = path.lastIndexOf(QLatin1Char('/'));
        path = sep < 0 ? QString() : path.left(sep);
    }
    return path;
}

QString CGameApp::GetModuleDir() const
{
    const qsizetype sep = m_strExePath.lastIndexOf(QLatin1Char('/'));
    return sep < 0 ? QString() : m_strExePath.left(sep);
}

QString CGameApp::GetSoundDir() const
{
    return GetModuleDir() + QStringLiteral("/Sound/");
}

QString CGameApp::GetCommonImageDir() const
{
    return GetModuleDir() + QStringLiteral("/Image/Common/");
}

void CGameApp::PlaySoundFile(const QString& path, int volume, bool loop)
{
    // While sound is off, the request is dropped without being queued.
    if (m_bSoundOn)
        GetSoundManager()->PlayFile(path, volume, loop);
}

void CGameApp::PlayWaveFile(const QString& path, unsigned flags)
{
    if (m_bSoundOn)
        ::PlayWaveFile(path, flags);
}

void CGameApp::ChatLine(const QString& text)
{
    if (m_pGameDlg)
        m_pGameDlg->AddChatLine(text);
}

std::uint8_t CGameApp::SeatToView(std::uint8_t seat) const
{
    const int n = m_nPlayerCount;
    // With no dialog, the own seat counts as unknown.
    const std::uint8_t own = m_pGameDlg ? m_pGameDlg->GetMySeat() : 255;
    // An unknown own seat counts as -1: seat s shows at s, and "no seat"
    // never lands on the own place at the bottom.
    const int ownIndex = own == 255 ? -1 : own;
    // With n = 4 and own seat 2, seat 2 maps to view 3, seat 3 to view 0, seat 0 to view 1 and
    // seat 1 to view 2. A seat of n or more matches nothing and yields 255, as does any seat when
    // n is 0.
    if (seat == ownIndex && n > 0)
        return std::uint8_t(GetLastSeat());
    for (int k = 1; k < n; ++k) {
        if (seat == Modulo(ownIndex + k, n))
            return std::uint8_t(k - 1);
    }
    return 255;
}

std::uint8_t CGameApp::ViewToSeat(std::int8_t view) const
{
    const int n = m_nPlayerCount;
    const std::uint8_t own = m_pGameDlg ? m_pGameDlg->GetMySeat() : 255;
    // The bottom view always maps back to the own seat, even when that seat is 255.
    if (view == GetLastSeat())
        return own;
    if (n <= 0)
        return 255;
    // With n = 4 and own seat 2, view 0 gives Modulo(3, 4) = 3 and view 1 gives 0.
    return std::uint8_t(Modulo(own + view + 1, n));
}

std::uint8_t CGameApp::NextSeat(std::uint8_t seat) const
{
    return m_nPlayerCount <= 0 ? 255 : std::uint8_t(Modulo(seat + 1, m_nPlayerCount));
}

std::uint8_t CGameApp::PrevSeat(std::uint8_t seat) const
{
    // Adding n - 1 steps back by one seat: with n = 4, seat 0 becomes 3.
    return m_nPlayerCount <= 0 ? 255 : std::uint8_t(Modulo(seat + GetLastSeat(), m_nPlayerCount));
}

void ChatPrintf(CGameApp* app, const char* format, ...)
{
    // A null app or format, or an overlong format, returns without output.
    if (!app || !format || std::strlen(format) >= 8192)
        return;
    IGameDialog* dialog = app->GetGameDlg();
    // Chat is written only once the dialog's window exists.
    if (!dialog || !dialog->HasWindow())
        return;
    va_list args;
    va_start(args, format);
    // The formatted bytes are treated as GBK, capped at 8191, and decoded to a QString before
    // being appended.
    const QByteArray text = FormatGbkV(format, args, 8191);
    va_end(args);
    app->ChatLine(Gbk::Decode(text, false));
}
