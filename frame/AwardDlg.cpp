/*
 * Shows an award certificate: a window shaped from a bitmap, with the user, match, rank, date and
 * prizes painted on it, plus a button that saves a picture of it and one that hides it. Folders
 * come from SetFolders, otherwise from the running application or the skin defaults. Prize and
 * shop ids come from a 40-byte block and are turned into names through the catalogues each time
 * the dialog paints. Saving grabs the widget's current look and asks a replaceable chooser for the
 * file, offering a name inside the module's Snapshot folder.
 */
#include "frame/AwardDlg.h"

#include "foundation/core/ByteIo.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/core/SkinPaths.h"
#include "foundation/core/WinPath.h"
#include "foundation/skin/UiGlobals.h"
#include "frame/Catalogues.h"
#include "frame/GameApp.h"
#include "frame/ImageFile.h"

#include <QDir>
#include <QFileDialog>
#include <QPainter>

namespace {

// The template in pixels (264 x 198 dialog units).
const QSize kTemplateSize(396, 297);
// Buttons of the template in pixels: save at the left, close at the right.
const QRect kSaveRect(106, 231, 56, 21);
const QRect kCloseRect(222, 231, 56, 21);
// Text places: (x, y, width, height) in client pixels.
const QRect kHeadlineRect(40, 90, 301, 53);
const QRect kRankRect(40, 123, 301, 53);
const QRect kDateRect(240, 256, 120, 20);
const QRect kPrizeRect(151, 175, 200, 80);

const QString kPictureFolder = QStringLiteral("Pic\\LobbyView\\MatchRoom\\");

CAwardDlg::SaveFileChooser& ChooserRef()
{
    // The default chooser shows a save dialog limited to jpg files and returns an empty path when
    // the user cancels or picks nothing.
    static CAwardDlg::SaveFileChooser chooser = [](const QString& defaultPath, const QString& folder) {
        QFileDialog dialog(nullptr);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets ".jpg" added.
        dialog.setDefaultSuffix(QStringLiteral("jpg"));
        dialog.setNameFilter(QStringLiteral("奖状（*.jpg） (*.jpg)"));
        dialog.setDirectory(folder);
        dialog.selectFile(defaultPath);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().first();
    };
    return chooser;
}

QFont CertificateFont(int pixelSize)
{
    InstallFontSubstitutes();
    QFont font(QStringLiteral("楷体_GB2312"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Line breaks of the texts as the painter takes them.
QString ForDrawing(QString text)
{
    // PrizeText ends its lines with "\r\n"; only the '\n' is kept for the painter.
    text.remove(u'\r');
    return text;
}

} // namespace

CAwardDlg::CAwardDlg(QWidget* parent)
    : CSkinShapeDlg(parent)
    , m_fontName(CertificateFont(18))
    , m_fontRank(CertificateFont(35))
{
    setWindowTitle(QStringLiteral("奖状"));
    resize(kTemplateSize);
    m_btnSave = new CSkinButton(this);
    m_btnSave->setObjectName(QStringLiteral("2016"));
    m_btnSave->setGeometry(kSaveRect);
    m_btnClose = new CSkinButton(this);
    m_btnClose->setObjectName(QStringLiteral("2015"));
    m_btnClose->setGeometry(kCloseRect);
    // Both buttons go through OnCommand with their command ids, the same path as any other
    // command.
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnCommand(IDC_SAVE); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { OnCommand(IDC_CLOSE); });
}

CAwardDlg::~CAwardDlg() = default;

void CAwardDlg::SetFolders(const QString& rootDir, const QString& moduleDir)
{
    m_strRootDir = rootDir;
    m_strModuleDir = moduleDir;
}

QString CAwardDlg::RootDir() const
{
    // An empty folder counts as unset, which passes the lookup on to the application, then to the
    // skin or program default.
    if (!m_strRootDir.isEmpty())
        return m_strRootDir;
    if (CGameApp* app = CGameApp::Instance())
        return app->GetRootDir();
    return SkinPaths::RootDir();
}

QString CAwardDlg::ModuleDir() const
{
    if (!m_strModuleDir.isEmpty())
        return m_strModuleDir;
    if (CGameApp* app = CGameApp::Instance())
        return app->GetModuleDir();
    return GetModuleDir();
}

void CAwardDlg::SetAwardIds(const std::uint8_t* ids40)
{
    // The block holds five 32-bit prize ids at offset 0 and five shop ids at offset 20. A null
    // block leaves the current ids unchanged.
    if (!ids40)
        return;
    for (int i = 0; i < 5; ++i) {
        m_PrizeIds[i] = Wire::GetU32(ids40 + 4 * i);
        m_ShopIds[i] = Wire::GetU32(ids40 + 20 + 4 * i);
    }
}

bool CAwardDlg::OnInitDialog()
{
    // The base dialog is set up first, then the shape and the button strips are applied.
    CSkinShapeDlg::OnInitDialog();
    const QString root = RootDir();
    // Without the picture the dialog keeps the template's size, unshaped.
    SetShapeFile(WinPath::ToDiskPath(kPictureFolder + QStringLiteral("奖状.bmp"), root), RGB(255, 0, 255),
        0x010101, kTemplateSize.width(), kTemplateSize.height());
    m_btnSave->SetBitmapFile(WinPath::ToDiskPath(kPictureFolder + QStringLiteral("奖状按钮保存.bmp"), root),
        false, 0, 0, QString());
    m_btnClose->SetBitmapFile(WinPath::ToDiskPath(kPictureFolder + QStringLiteral("奖状按钮关闭.bmp"), root),
        false, 0, 0, QString());
    // The strips size the buttons; the template keeps their places.
    m_btnSave->move(kSaveRect.topLeft());
    m_btnClose->move(kCloseRect.topLeft());
    return true;
}

// ---- texts -------------------------------------------------------------------------------

QString CAwardDlg::HeadlineText() const
{
    // The four leading blanks indent the first line of the word-wrapped headline.
    return QStringLiteral("    恭喜 ") + m_strUser + QStringLiteral(" 在[") + m_strMatch
        + QStringLiteral("]比赛中获得");
}

QString CAwardDlg::RankText(std::int32_t rank)
{
    // Ranks 1 to 3 get titles; every other rank, 0 and negatives included, shows as "第 n 名".
    switch (rank) {
    case 1:
        return QStringLiteral("冠  军");
    case 2:
        return QStringLiteral("亚  军");
    case 3:
        return QStringLiteral("季  军");
    default:
        return QStringLiteral("第 %1 名").arg(rank);
    }
}

QString CAwardDlg::DateText(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    // A four-digit year less its first two characters.
    return QString::asprintf("%02d.%02d.%02d-%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute())
        .mid(2);
}

QString CAwardDlg::PrizeText() const
{
    // When all four amounts are zero nothing is shown at all, the prize and shop ids included.
    if (m_nExperience == 0 && m_nGold == 0 && m_nTickets == 0 && m_nMasterPoints == 0)
        return {};
    QString text;
    // Gold and tickets share one line, and experience and master points share another. A comma
    // appears only when both values of a line are present: 100 gold with no tickets gives
    // "◆100金币".
    if (m_nGold != 0 || m_nTickets != 0) {
        text += QStringLiteral("◆");
        if (m_nGold != 0)
            text += QStringLiteral("%1金币").arg(m_nGold);
        if (m_nTickets != 0)
            text += (m_nGold != 0 ? QStringLiteral(",") : QString())
                + QStringLiteral("%1奖券").arg(m_nTickets);
        text += QStringLiteral("\r\n");
    }
    if (m_nExperience != 0 || m_nMasterPoints != 0) {
        text += QStringLiteral("◆");
        if (m_nExperience != 0)
            text += QStringLiteral("%1经验").arg(m_nExperience);
        if (m_nMasterPoints != 0)
            text += (m_nExperience != 0 ? QStringLiteral(",") : QString())
                + QStringLiteral("%1大师分").arg(m_nMasterPoints);
        text += QStringLiteral("\r\n");
    }
    // Names of the won catalogue entries; ids without a record are left out.
    const auto names = [&](const std::uint32_t(&ids)[5], auto find) {
        if (ids[0] != 0)
            text += QStringLiteral("◆");
        for (int i = 0; i < 5; ++i) {
            if (ids[i] == 0)
                continue;
            const QString* name = find(ids[i]);
            if (name)
                text += (i == 0 ? QString() : QStringLiteral(",")) + *name;
        }
        if (ids[0] != 0)
            text += QStringLiteral("\r\n");
    };
    names(m_PrizeIds, [this](std::uint32_t id) -> const QString* {
        // Without catalogues every lookup gives null, so all ids are left out.
        const PrizeRecord* r = m_pCatalogues ? m_pCatalogues->FindRoomItem(id) : nullptr;
        return r ? &r->name : nullptr;
    });
    names(m_ShopIds, [this](std::uint32_t id) -> const QString* {
        const ShopRecord* r = m_pCatalogues ? m_pCatalogues->FindShopItem(id) : nullptr;
        return r ? &r->name : nullptr;
    });
    return text;
}

QString CAwardDlg::DefaultFileName() const
{
    // The name is the sanitised user and match plus the rank, inside the module's Snapshot folder.
    // It has no extension; the default chooser adds jpg.
    return QDir(ModuleDir())
        .filePath(QStringLiteral("Snapshot/%1_%2_第%3名")
                      .arg(SafeFileNamePart(m_strUser), SafeFileNamePart(m_strMatch))
                      .arg(m_nRank));
}

// ---- drawing ------------------------------------------------------------------------------

void CAwardDlg::OnDrawContent(QPainter& painter)
{
    // Save and restore leave the caller's painter state as it was.
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    // The ink colour value is split into its red, green and blue parts for QColor.
    const QColor ink(GetRValue(kInkColour), GetGValue(kInkColour), GetBValue(kInkColour));

    // Word-wrapped from the top: a wrapped text is not centred vertically.
    painter.setFont(m_fontName);
    painter.setPen(ink);
    painter.drawText(kHeadlineRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, HeadlineText());

    painter.setFont(m_fontRank);
    painter.drawText(kRankRect, Qt::AlignCenter | Qt::TextSingleLine, RankText(m_nRank));

    // The date is drawn in the normal font and white, and the prizes in black, over the template.
    painter.setFont(theNormalFont());
    painter.setPen(Qt::white);
    painter.drawText(kDateRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_strDate);

    const QString prizes = PrizeText();
    if (!prizes.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(kPrizeRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, ForDrawing(prizes));
    }
    painter.restore();
}

// ---- commands -----------------------------------------------------------------------------

void CAwardDlg::OnCommand(int id)
{
    // Any other id is ignored.
    if (id == IDC_CLOSE)
        OnClose();
    else if (id == IDC_SAVE)
        OnSave();
}

void CAwardDlg::OnClose()
{
    // The window goes; the object stays with the frame.
    hide();
}

void CAwardDlg::OnSave()
{
    // What the dialog shows now, drawn afresh.
    const QImage picture = grab(rect()).toImage();
    if (picture.isNull())
        return;
    const QString folder = ModuleDir();
    // Making Snapshot first lets the chooser open on an existing folder; mkpath's result is not
    // checked.
    QDir(folder).mkpath(QStringLiteral("Snapshot"));
    const QString chosen = ChooserRef()(DefaultFileName(), folder);
    if (chosen.isEmpty())
        return;
    // SaveImageFile's result is not checked, so a failed write goes unreported here.
    SaveImageFile(picture, chosen);
}

void CAwardDlg::SetSaveFileChooser(SaveFileChooser chooser)
{
    // An empty chooser is replaced by one that always returns an empty path, so OnSave then writes
    // nothing.
    ChooserRef() = chooser ? std::move(chooser)
                           : SaveFileChooser([](const QString&, const QString&) { return QString(); });
}
