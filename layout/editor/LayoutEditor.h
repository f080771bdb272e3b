#pragma once
// The layout editor built into a table view. In editing mode (the layout
// map's editing flag) the view is a canvas: the designer selects elements
// with the mouse (plain, Ctrl and Shift clicks, a rubber band), drags,
// duplicates and resizes them, arranges, orders, deletes and creates them
// from two right-button menus, edits them in the property window, and saves
// the GameMap and AniMap files. With the flag off every operation does
// nothing and the view behaves as a game table.
//
// The editor belongs to the view's layout controller (Attach); everything it
// remembers between mouse events lives here, one set per view.
#include "layout/LayoutEditorHook.h"
#include "layout/LayoutElement.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CAnimationMap;
class CFacePropertyDlg;
class CGameView;
class CLayoutController;
class CLayoutMap;
class QMenu;
class QPainter;

// The editor's file dialogs; tests answer them. Each gives an empty answer
// (or list) when the user cancels. Filters are in the "text|patterns|...|"
// form of the layout tools. The save dialog adds the default extension
// ("*.xml") to a name typed without one before it checks for a file to
// replace.
class IEditorFileDialogs {
public:
    virtual ~IEditorFileDialogs() = default;
    virtual QString SaveFileName(const QString& defaultExt, const QString& initialPath, const QString& filter)
        = 0;
    virtual QString OpenFileName(const QString& defaultExt, const QString& initialPath, const QString& filter)
        = 0;
    virtual QStringList OpenFileNames(const QString& initialDir, const QString& filter) = 0;
    // Asked before a save replaces a file the save dialog did not warn
    // about (a name it gave back without the default extension); true
    // replaces it.
    virtual bool ConfirmReplace(const QString& path) = 0;
};

namespace EditorCommand {
// Menu 2247 (arranging; shown with two or more selected elements).
constexpr std::uint16_t kArrangeFirst = 32806; // 32806-32816: pictures 24912-24922
constexpr std::uint16_t kArrangeLast = 32816;
constexpr std::uint16_t kToFront = 32817;
constexpr std::uint16_t kToBack = 32818;
// Menu 2248 (editing).
constexpr std::uint16_t kNew = 32819;
constexpr std::uint16_t kOpen = 32820;
constexpr std::uint16_t kDelete = 32821;
constexpr std::uint16_t kSave = 32822;
constexpr std::uint16_t kFill = 32823;
constexpr std::uint16_t kLoadPictures = 32824;
constexpr std::uint16_t kShowRects = 32826;
constexpr std::uint16_t kShowPictures = 32827;
constexpr std::uint16_t kCopy = 32828;
constexpr std::uint16_t kMenuToFront = 32829;
constexpr std::uint16_t kMenuToBack = 32830;
constexpr std::uint16_t kProperties = 32831;
constexpr std::uint16_t kShowHidden = 32833;
constexpr std::uint16_t kShowFocus = 32835;
constexpr std::uint16_t kBackground = 32837;
constexpr std::uint16_t kShowBackground = 32838;
constexpr std::uint16_t kCenterVertically = 32841;
constexpr std::uint16_t kCenterHorizontally = 32842;
// The first arrange picture; command = picture + 7894.
constexpr unsigned kFirstArrangePicture = 24912;
// The arrange code of each arrange command, 32806 first.
constexpr int kArrangeCodes[11] = { 7, 8, 10, 9, 5, 6, 4, 3, 0, 1, 2 };
} // namespace EditorCommand

// Selection states and their frame colours.
constexpr COLORREF EDITOR_COLOR_UNSELECTED = 0xFFFF00;
constexpr COLORREF EDITOR_COLOR_SELECTED = 0xFFFFFF;
constexpr COLORREF EDITOR_COLOR_PRIMARY = 0x0000FF;
constexpr COLORREF EDITOR_COLOR_BAND = 0xFFFFFF;
// No resize handle under the cursor.
constexpr int EDITOR_NO_HANDLE = 9;

class CLayoutEditor : public ILayoutEditor {
public:
    explicit CLayoutEditor(CGameView& view);
    ~CLayoutEditor() override;
    CLayoutEditor(const CLayoutEditor&) = delete;
    CLayoutEditor& operator=(const CLayoutEditor&) = delete;

    // Makes a new editor the view's (its controller owns it) and returns it.
    static CLayoutEditor* Attach(CGameView& view);

    // Mouse input on the canvas (ILayoutEditor).
    void OnMouseMove(unsigned flags, Point point) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnLButtonUp(unsigned flags, Point point) override;
    void OnLButtonDblClk(unsigned flags, Point point) override;
    void OnRButtonDown(unsigned flags, Point point) override;
    bool SetEditorCursor() override;
    // The keyboard's two states: a selection built with Ctrl or Shift
    // clicks extends itself with the arrows; a resize handle under the
    // cursor makes the arrows size the selection.
    bool IsExtendingSelection() const override { return IsEditing() && m_bMultiSelect; }
    bool IsResizing() const override { return IsEditing() && m_nHandle != EDITOR_NO_HANDLE; }
    void ClearCursorMode() override;
    void TakeAnimationPoint(bool end) override;
    void DeleteSelected() override { DeleteSelection(); }
    void SaveLayout() override { SaveMap(); }
    // The menu commands 32806-32842 (EditorCommands.cpp).
    void RunEditorCommand(std::uint16_t id) override;

    // Drawing, called by the element painter in editing mode: the frame and
    // handles of an element (on the painting copy), and the rubber band.
    void DrawSelectionFrame(QPainter& painter, LayoutElement& copy);
    void DrawBand(QPainter& painter, const Rect& R);

    // Commands (EditorCommands.cpp). ArrangeSelection is false when it did
    // nothing (fewer than two selected, a reference without width).
    bool ArrangeSelection(int code);
    void BringSelectionToFront();
    void SendSelectionToBack();
    void CenterSelectionVertically();
    void CenterSelectionHorizontally();
    void DeleteSelection();
    LayoutElement* NewElement();
    void ShowPropertyDialog();
    // Layout files and pictures (EditorFiles.cpp). SaveMap is true when
    // both files were written.
    bool SaveMap();
    bool OpenMap();
    void LoadPictures();

    CGameView& View() const { return m_view; }
    CLayoutController& Layout() const;
    CLayoutMap& Map() const;
    CAnimationMap& Animations() const;
    CFacePropertyDlg* PropertyDialog() const { return m_pPropertyDlg.get(); }
    bool IsEditing() const;

    // The selection: states 1 and 2, in id order.
    std::vector<LayoutElement*> Selection() const;
    // "显示焦点": selection frames and handles are drawn.
    bool IsShowFocus() const { return m_bShowFocus; }
    void SetShowFocus(bool on);
    int Handle() const { return m_nHandle; }
    int CursorKind() const { return m_nCursorKind; }
    Rect Band() const { return m_rcBand; }
    Rect NewElementRect() const { return m_rcNewElement; }
    LayoutElement* BackgroundTarget() const;

    // The whole view painted at once.
    void Repaint();
    // Loads an element's picture; a record copied from one whose picture
    // was registered directly (no picture text) shows the same picture.
    void LoadPicture(LayoutElement* element);
    // The system's plain message box.
    void ShowMessage(const QString& text);

    // The main edition logs its saves and opens ("初始化3", "初始化4").
    void SetLogFileSteps(bool on) { m_bLogFileSteps = on; }
    bool LogsFileSteps() const { return m_bLogFileSteps; }

    // The file dialogs (none: the real ones) and the popup menus (by
    // default exec at the point; the answer is the chosen command, 0 for
    // none); tests install their own.
    static void SetFileDialogs(IEditorFileDialogs* dialogs);
    static IEditorFileDialogs& FileDialogs();
    using MenuRunner = std::function<int(QMenu& menu, const QPoint& at)>;
    static void SetMenuRunner(MenuRunner runner);

    // The eleven arrange menu pictures as the program carries them.
    static QString ArrangePicturePath(int index);

private:
    void DeselectAll(bool clearOrders);
    void Number(LayoutElement* element);
    LayoutElement* HitTest(Point point) const;
    void Drag(const std::vector<LayoutElement*>& selection, Point point);
    void DuplicateDrag(std::vector<LayoutElement*> selection, Point point);
    void Resize(LayoutElement* element, Point point);
    void Hover(const std::vector<LayoutElement*>& selection, unsigned flags, Point point);
    void BandStep(unsigned flags, Point point);
    void TakePrimaryCutOut(LayoutElement* element);
    void RedrawRect(const Rect& rect);
    void RunMenu(QMenu& menu, Point point);
    void ShowArrangeMenu(Point point);
    void ShowEditMenu(Point point);
    void RefreshAnimationStart();
    // Sprites are keyed by element id: after a renumbering every picture is
    // tied to its element's new id again.
    void RetiePictures();

    CGameView& m_view;
    int m_nHandle = EDITOR_NO_HANDLE;
    int m_nCursorKind = 0;
    bool m_bShowFocus = true;
    bool m_bShowFocusSetting = true;
    Rect m_rcNewElement {};
    int m_nBackgroundTarget = -1; // element id of the last right click's target
    bool m_bDragArmed = false;
    bool m_bMultiSelect = false;
    bool m_bDuplicateAllowed = false;
    bool m_bDuplicatePending = false;
    Rect m_rcBand {};
    bool m_bBandRestart = true;
    std::unique_ptr<CFacePropertyDlg> m_pPropertyDlg;
    bool m_bLogFileSteps = true;

    // Between mouse events: the cursor's offset from each dragged element's
    // top-left (by position in the selection; as many as there are), the
    // first-step flags, the resize's start, anchor and fixed sides, and the
    // band's start point.
    std::vector<Point> m_grabOffsets;
    bool m_bFirstDragStep = true;
    bool m_bFirstResizeStep = true;
    Rect m_rcResizeStart {};
    Point m_ptAnchor {};
    int m_nFixedWidth = 0;
    int m_nFixedHeight = 0;
    Point m_ptBandStart {};
};

// A draw order moved by delta, held at the int range (orders come from
// files and may stand anywhere in it).
int ShiftedOrder(int order, long long delta);

// An element record with every field zero and every text empty: what the
// property window shows, and the batch generation copies, with nothing
// selected.
LayoutElement ZeroElement();
