#pragma once
// An 800 x 600 table view in editing mode with the editor attached, and
// what the tests answer for it: the plain message box, the popup menus and
// the file dialogs.
#include "foundation/core/GbkCodec.h"
#include "layout/editor/FacePropertyDlg.h"
#include "layout/editor/LayoutEditor.h"
#include "tests/layout/ViewFixtures.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace EditorFixture {

inline QByteArray Gbk8(const char* utf8)
{
    return Gbk::Encode(QString::fromUtf8(utf8));
}

// Counts the editor's two notices.
class CountingView : public CGameView {
public:
    void OnLayoutMoved() override { ++moved; }
    void OnLayoutDeleting() override
    {
        ++deleting;
        std::vector<LayoutElement*> selection;
        Layout().Map().GetSelection(selection);
        selectedWhenDeleting = int(selection.size());
    }
    int moved = 0;
    int deleting = 0;
    int selectedWhenDeleting = -1;
};

class FakeDialogs : public IEditorFileDialogs {
public:
    QString SaveFileName(const QString&, const QString& initial, const QString&) override
    {
        asked << QStringLiteral("save ") + initial;
        return saveAnswer;
    }
    QString OpenFileName(const QString&, const QString& initial, const QString&) override
    {
        asked << QStringLiteral("open ") + initial;
        return openAnswer;
    }
    QStringList OpenFileNames(const QString& initial, const QString& filter) override
    {
        asked << QStringLiteral("pictures ") + initial;
        lastFilter = filter;
        return picturesAnswer;
    }
    bool ConfirmReplace(const QString& path) override
    {
        asked << QStringLiteral("replace ") + path;
        return replaceAnswer;
    }
    QString saveAnswer;
    bool replaceAnswer = false;
    QString openAnswer;
    QStringList picturesAnswer;
    QString lastFilter;
    QStringList asked;
};

// One item of a popup menu as it was shown.
struct MenuItem {
    int id = 0; // 0 for a separator
    QString text;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool hasIcon = false;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        editor = CLayoutEditor::Attach(view);
        Map().m_bEditing = true;
        CGameView::SetSystemMessageSink([this](const QString& text) { messages << text; });
        CLayoutEditor::SetFileDialogs(&dialogs);
        CLayoutEditor::SetMenuRunner([this](QMenu& menu, const QPoint&) {
            shownMenu.clear();
            for (const QAction* a : menu.actions())
                shownMenu.push_back({ a->isSeparator() ? 0 : a->data().toInt(), a->text(), a->isEnabled(),
                    a->isCheckable(), a->isChecked(), !a->icon().isNull() });
            ++menusShown;
            return menuAnswer;
        });
    }
    void TearDown() override
    {
        CGameView::SetSystemMessageSink(nullptr);
        CLayoutEditor::SetFileDialogs(nullptr);
        CLayoutEditor::SetMenuRunner(nullptr);
    }

    CLayoutMap& Map() { return view.Layout().Map(); }
    CLayoutController& Layout() { return view.Layout(); }

    // A visible element with a solid picture of its own size.
    LayoutElement* Add(const char* name, const Rect& r, int order = 0, QRgb colour = 0xFF3060A0)
    {
        return ViewFixtures::AddPictureElement(
            view, name, r, ViewFixtures::Solid(r.Width(), r.Height(), colour), order);
    }
    // A visible element without a picture.
    LayoutElement* AddPlain(const char* name, const Rect& r, int order = 0)
    {
        LayoutElement* e = Layout().AddElement(nullptr, Gbk8(name));
        e->m_rcPos = r;
        e->m_nOrder = order;
        return e;
    }

    void Down(Point p, unsigned flags = 0) { Layout().OnLButtonDown(flags | MK_LBUTTON, p); }
    void Up(Point p, unsigned flags = 0) { Layout().OnLButtonUp(flags, p); }
    void Move(Point p, unsigned flags = 0) { Layout().OnMouseMove(flags, p); }
    void Click(Point p, unsigned flags = 0)
    {
        Move(p, flags);
        Down(p, flags);
        Up(p, flags);
    }
    // Press at from, move through the points with the button held (the
    // first move, as a real mouse's, where the button went down), release
    // at the last one.
    void Drag(Point from, std::vector<Point> through, unsigned flags = 0)
    {
        Move(from, flags);
        Down(from, flags);
        Move(from, flags | MK_LBUTTON);
        for (Point p : through)
            Move(p, flags | MK_LBUTTON);
        Up(through.empty() ? from : through.back(), flags);
    }

    std::vector<int> SelectionIds()
    {
        std::vector<int> ids;
        for (const LayoutElement* e : editor->Selection())
            ids.push_back(e->m_nId);
        return ids;
    }

    QRgb ScreenAt(int x, int y) { return view.Screen().pixel(x, y) & 0xFFFFFF; }

    CountingView view;
    CLayoutEditor* editor = nullptr;
    FakeDialogs dialogs;
    QStringList messages;
    std::vector<MenuItem> shownMenu;
    int menusShown = 0;
    int menuAnswer = 0;
};

} // namespace EditorFixture
