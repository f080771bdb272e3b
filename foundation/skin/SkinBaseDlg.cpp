#include "foundation/skin/SkinBaseDlg.h"
#include "foundation/pictures/ColorConvert.h"

#include "foundation/skin/DlgItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>

COLORREF theDialogColors[2] = { RGB(255, 255, 255), RGB(226, 234, 244) };
COLORREF theDialogTextColor = RGB(0, 0, 0);

CSkinBaseDlg::CSkinBaseDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CSkinBaseDlg::~CSkinBaseDlg() = default;

bool CSkinBaseDlg::Create()
{
    if (m_bCreated)
        return true;
    m_bCreated = true;
    return OnInitDialog();
}

bool CSkinBaseDlg::OnInitDialog()
{
    m_crBack = theDialogColors[1];
    m_crText = theDialogTextColor;
    ApplyCtlColors();
    return true;
}

void CSkinBaseDlg::showEvent(QShowEvent* event)
{
    Create();
    QDialog::showEvent(event);
}

void CSkinBaseDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_crBack));
}

void CSkinBaseDlg::AddCtlColor(int id, COLORREF text, COLORREF back)
{
    m_arCtlColors.push_back(CtlColorEntry { id, text, back });
    if (m_bCreated)
        ApplyCtlColors();
}

namespace {

void KeepOpaqueTextBackground(QWidget* edit, const QColor& textBack)
{
    QTextCharFormat format;
    format.setBackground(textBack);
    // What is there now, and what is typed or set later (a new text takes
    // the format the edit would insert with).
    auto apply = [&](QTextDocument* document, auto* widget) {
        QTextCursor all(document);
        all.select(QTextCursor::Document);
        all.mergeCharFormat(format);
        widget->mergeCurrentCharFormat(format);
    };
    if (auto* rich = qobject_cast<QTextEdit*>(edit))
        apply(rich->document(), rich);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        apply(plain->document(), plain);
}

} // namespace

void CSkinBaseDlg::ApplyCtlColors()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const int id = GetDlgItemId(w);
        const CtlColorEntry* entry = nullptr;
        for (const CtlColorEntry& e : m_arCtlColors) {
            if (e.id == id && id != 0) {
                entry = &e;
                break;
            }
        }
        const bool edit
            = qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        // Push buttons are skinned and colour their own text; check boxes
        // and radio buttons are labels on the dialog and take its colours.
        const bool labelButton = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
        if (qobject_cast<QAbstractButton*>(w) && !labelButton && !entry)
            continue;
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, ToQColor(entry ? entry->crText : m_crText));
        pal.setColor(QPalette::Text, ToQColor(entry ? entry->crText : m_crText));
        const bool ownBack = entry && entry->crBack != COLORREF(-1);
        const COLORREF back = ownBack ? entry->crBack : m_crBack;
        if (edit) {
            // An edit paints its face in Base: with an entry (single- or
            // multi-line) that is the entry's colour, without one it keeps
            // the system's.
            if (entry)
                pal.setColor(QPalette::Base, ToQColor(back));
            // A multi-line edit with an entry keeps its text opaque: each
            // run of text stands on the system's text background over the
            // entry's face.
            if (entry && !qobject_cast<QLineEdit*>(w))
                KeepOpaqueTextBackground(w, QApplication::palette(w).color(QPalette::Base));
        } else {
            pal.setColor(QPalette::Window, ToQColor(back));
            // A control's own back colour is painted behind it, as its brush would be.
            if (ownBack)
                w->setAutoFillBackground(true);
        }
        w->setPalette(pal);
    }
}

void CSkinBaseDlg::CentreWindow()
{
    QRect area;
    if (QWidget* p = parentWidget())
        area = p->window()->geometry();
    else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    else
        area = QRect(0, 0, 1024, 768);
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
}

void CSkinBaseDlg::RepaintAll()
{
    repaint();
    RepaintChildren(this);
}

void CSkinBaseDlg::RepaintChildren(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    int count = 0;
    for (QObject* o : window->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child)
            continue;
        if (++count > 501)
            break;
        child->repaint();
        RepaintChildren(child);
    }
}
