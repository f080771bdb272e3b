#pragma once
// The room's user list in the frame's right panel: one row per entry of the
// frame's list array, with a badge, the status letter, the portrait, the
// nickname and, by list type, score, level, counts, rates, signature and
// family, or only the nickname and the wealth title. The own user comes
// first, then the own group by seat, then everybody else by room slot.
#include "foundation/pictures/SkinImage.h"
#include "foundation/skin/SkinListCtrl.h"
#include "frame/wire/UserRecords.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

class CAvatarSet;

// The row forms of the editions' lists. The 2014 edition's list knows only
// the score layouts, marks the users of the table whether or not a game
// runs, shows only the portrait in column 2 and keeps 3 pixels free at the
// right of every cell.
enum class UserListVariant : std::uint8_t { Main, Edition2014 };

// What the list needs of the frame. CGameFrameDlg implements it.
class IUserListHost {
public:
    virtual ~IUserListHost() = default;

    // The seat record, else the list entry, with that id.
    virtual const UserRecord* FindUserById(std::uint32_t userId) const = 0;
    // The seat table's record with that id only; null when nobody sits so.
    virtual const UserRecord* FindSeatUser(std::uint32_t userId) const = 0;
    virtual const UserRecord* GetMyUser() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual std::uint32_t GetUserId() const = 0; // m_dwUserID
    virtual std::uint32_t GetLookerId() const = 0; // m_dwLookerID
    virtual float GetRankFold() const = 0; // "/RankFold:"
    virtual int GetRightPanelWidth() const = 0; // 227 unless changed
    // The current chat target and the frame's reactions to a click.
    virtual void SetChatTarget(std::uint32_t userId) = 0;
    virtual void AddressChatTarget() = 0;
    // A right click on a row: its user, or null for a row without one.
    virtual void OnUserListRightClick(const UserRecord* user) = 0;
    // The player pictures (may be null).
    virtual CAvatarSet* GetAvatarSet() = 0;
};

class CUserListCtrl : public CSkinListCtrl {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 16;
    static constexpr COLORREF kPlayingFill = RGB(250, 212, 158);

    explicit CUserListCtrl(QWidget* parent = nullptr);
    ~CUserListCtrl() override;

    void SetHost(IUserListHost* host) { m_pHost = host; }
    // Chooses the edition's row form; set it before the first list type.
    void SetVariant(UserListVariant variant)
    {
        m_Variant = variant;
        m_bWealthLayouts = variant == UserListVariant::Main;
    }
    UserListVariant Variant() const { return m_Variant; }
    IUserListHost* Host() const { return m_pHost; }

    // Rebuilds the columns for a list type (0-9) and removes all rows.
    void SetListType(std::uint8_t type);
    // The arena edition: columns and rows by the arena kind's name.
    void SetArenaKind(const QString& kindName);
    std::uint8_t ListType() const { return m_nListType; }

    bool AddUser(const UserRecord* user);
    bool UpdateUser(const UserRecord* user);
    bool RemoveUser(const UserRecord* user);
    void DeleteAllItems();
    // Sorts the rows: own user, own group by seat, the rest by room slot.
    void SortUsers();

    // -1, 0 or 1 as the sort compares two records (1: left goes after right).
    int CompareUsers(const UserRecord& left, const UserRecord& right) const;
    // The strict weak order the sort uses, built from CompareUsers.
    bool SortsBefore(const UserRecord& left, const UserRecord& right) const;

    // Rows and their contents, for the frame and tests.
    int RowCount() const;
    const UserRecord* RowUser(int row) const;
    int FindRow(const UserRecord* user) const;
    QString CellText(int row, int column) const;
    int ColumnCount() const;
    QString HeadingText(int column) const;
    int ColumnWidthOf(int column) const;
    // Cell alignment of a column (DT_LEFT, DT_CENTER).
    int CellAlignment(int column) const;

    // The status letter of a record for a list type ("断" when offline).
    static QString StatusText(
        const UserRecord& user, std::uint8_t listType, UserListVariant variant = UserListVariant::Main);
    // Whether a row that is not selected gets the table fill.
    bool IsTableRow(const UserRecord& user) const;
    // Win and escape rates in whole per cent.
    static int WinRate(const UserRecord& user);
    static int EscapeRate(const UserRecord& user);

    // What a left or right click on a row does (row -1: no row).
    void ClickRow(int row);
    void RightClickRow(int row);

    CSkinImage m_imgBadgeRed; // badge 2
    CSkinImage m_imgBadgeBlue; // badge 1
    // Off in the editions whose list knows only the score layouts (types 7,
    // 8 and 9 then take the "赛分" layout).
    bool m_bWealthLayouts = true;

Q_SIGNALS:
    // Emitted after the frame was told of a click, for observers.
    void UserClicked(std::uint32_t userId, bool rightButton);

protected:
    void drawRow(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ColumnDef;
    void ApplyColumns(const std::vector<ColumnDef>& columns);
    // Narrows the nickname column, down to kMinNicknameWidth, so that the
    // score and level columns after it show whole in the list's width.
    void FitNicknameColumn();
    int ArenaPictureColumn() const;
    void FillArenaRow(const UserRecord& user, const std::function<void(int, const QString&)>& set) const;
    std::optional<QString> m_strArenaKind;
    // The score layouts' nickname column and its widest and narrowest width.
    static constexpr int kNicknameColumn = 3;
    static constexpr int kNicknameWidth = 85;
    static constexpr int kMinNicknameWidth = 48;
    bool m_bFitsNickname = false;
    struct SeatInfo {
        std::int32_t group;
        std::uint8_t seat;
    };
    QTreeWidgetItem* ItemOf(const UserRecord* user) const;
    bool UsesWealthLayout(std::uint8_t type) const;
    bool HasPortraitColumn() const;
    std::uint32_t OwnId() const;
    // The seat table's group and seat of a user (-1 and 255 when absent).
    SeatInfo SeatOf(std::uint32_t userId) const;
    std::tuple<int, std::uint32_t> SortKey(const UserRecord& user, const UserRecord* me) const;

    IUserListHost* m_pHost = nullptr;
    UserListVariant m_Variant = UserListVariant::Main;
    std::uint8_t m_nListType = 0;
    std::vector<int> m_CellAlign;
};
