#pragma once
// The award certificate shown when the player's match ends: a dialog in the
// shape of the certificate picture with the player's name, the match, the
// place in large characters, the date and what was won written on it, and
// two picture buttons, save (as a JPEG picture) and close.
#include "foundation/skin/SkinButton.h"
#include "foundation/skin/SkinShapeDlg.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>

class CCatalogues;

class CAwardDlg : public CSkinShapeDlg {
    Q_OBJECT
public:
    static constexpr int IDD = 2014;
    static constexpr int IDC_CLOSE = 2015;
    static constexpr int IDC_SAVE = 2016;
    // The text colour of the name line and the place.
    static constexpr COLORREF kInkColour = RGB(109, 37, 40);

    explicit CAwardDlg(QWidget* parent = nullptr);
    ~CAwardDlg() override;

    // Where the names of won prizes and shop items are looked up; without
    // catalogues no names are shown.
    void SetCatalogues(const CCatalogues* catalogues) { m_pCatalogues = catalogues; }
    // The run-tree root (the certificate's pictures lie below it) and the
    // program's folder (saved certificates go to its "Snapshot" folder).
    // By default the application's.
    void SetFolders(const QString& rootDir, const QString& moduleDir);
    // The ten ids as they arrive: five little-endian u32 prize ids, then five
    // shop ids (40 bytes).
    void SetAwardIds(const std::uint8_t* ids40);

    // Commands: 2015 close, 2016 save.
    void OnCommand(int id);
    void OnClose();
    void OnSave();

    // What the certificate says.
    // "    恭喜 <user> 在[<match>]比赛中获得".
    QString HeadlineText() const;
    // "冠  军", "亚  军", "季  军", else "第 n 名".
    static QString RankText(std::int32_t rank);
    // The date line of a certificate: "yy.MM.dd-hh:mm".
    static QString DateText(const QDateTime& when);
    // The block of winnings, lines ending in "\r\n"; empty when no money,
    // tickets, experience or master points were won.
    QString PrizeText() const;
    // "<program folder>/Snapshot/<user>_<match>_第n名", with the user and
    // match names made safe for a file name.
    QString DefaultFileName() const;

    // The save dialog; tests answer it. Gets the default path and returns
    // the chosen one, or an empty text for cancel.
    using SaveFileChooser = std::function<QString(const QString& defaultPath, const QString& folder)>;
    static void SetSaveFileChooser(SaveFileChooser chooser);

    CSkinButton* CloseButton() const { return m_btnClose; }
    CSkinButton* SaveButton() const { return m_btnSave; }

    CSkinButton* m_btnClose = nullptr;
    CSkinButton* m_btnSave = nullptr;
    QFont m_fontName;
    QFont m_fontRank;
    QString m_strMatch;
    QString m_strUser;
    QString m_strDate;
    std::int32_t m_nRank = 0;
    std::int32_t m_nExperience = 0;
    std::int32_t m_nGold = 0;
    std::int32_t m_nTickets = 0;
    std::int32_t m_nMasterPoints = 0;
    std::uint32_t m_PrizeIds[5] = {};
    std::uint32_t m_ShopIds[5] = {};

protected:
    bool OnInitDialog() override;
    void OnDrawContent(QPainter& painter) override;

private:
    QString RootDir() const;
    QString ModuleDir() const;

    const CCatalogues* m_pCatalogues = nullptr;
    QString m_strRootDir;
    QString m_strModuleDir;
};
