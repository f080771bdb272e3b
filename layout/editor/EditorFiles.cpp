// Saving and opening the layout files, and loading pictures into elements.
#include "layout/editor/LayoutEditor.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/Log.h"
#include "foundation/core/ProgramPaths.h"
#include "foundation/pictures/FaceDraw.h"
#include "foundation/pictures/PictureLoader.h"
#include "foundation/pictures/PictureStore.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"
#include "layout/editor/FaceMapPage2.h"
#include "layout/editor/FacePropertyDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kXmlFilter = QStringLiteral("xml file(*.xml)|*.xml||");
const QString kPictureFilter
    = QStringLiteral("所有可用(*.bmp;*.jpg;*.gif;*.png)|*.bmp;*.jpg;*.gif;*.png|"
                     "bmp file(*.bmp)|*.bmp|jpg file(*.jpg)|*.jpg|gif file(*.gif)|*.gif|"
                     "png file(*.png)|*.png|");

// "text|patterns|text|patterns|" as the file dialog's filter list.
QString QtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

class CQtFileDialogs : public IEditorFileDialogs {
public:
    QString SaveFileName(
        const QString& defaultExt, const QString& initialPath, const QString& filter) override
    {
        QFileDialog dialog(nullptr, QString(), initialPath, QtFilter(filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The suffix goes on before the dialog looks for a file of that
        // name, so "foo" asks before it replaces "foo.xml". Only Qt's own
        // dialog does it in that order: a desktop's dialog looks for "foo",
        // and Qt adds the suffix after it has closed, when nobody asks.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QString suffix = defaultExt;
        suffix.remove(QRegularExpression(QStringLiteral("^\\*?\\.")));
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    }
    QString OpenFileName(const QString&, const QString& initialPath, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(nullptr, QString(), initialPath, QtFilter(filter));
    }
    QStringList OpenFileNames(const QString& initialDir, const QString& filter) override
    {
        return QFileDialog::getOpenFileNames(nullptr, QString(), initialDir, QtFilter(filter));
    }
    bool ConfirmReplace(const QString& path) override
    {
        const QString text = QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(path));
        return QMessageBox::question(nullptr, QStringLiteral("确认另存为"), text,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }
};

IEditorFileDialogs* g_fileDialogs = nullptr;

} // namespace

void CLayoutEditor::SetFileDialogs(IEditorFileDialogs* dialogs)
{
    g_fileDialogs = dialogs;
}

IEditorFileDialogs& CLayoutEditor::FileDialogs()
{
    static CQtFileDialogs real;
    return g_fileDialogs ? *g_fileDialogs : real;
}

bool CLayoutEditor::SaveMap()
{
    if (!IsEditing())
        return false;
    CLayoutMap& map = Map();
    const QString previousPath = map.Path();
    QString path = previousPath;
    if (path.isEmpty()) {
        path = FileDialogs().SaveFileName(
            QStringLiteral("*.xml"), GetModuleDir() + QStringLiteral("bitmap/new.xml"), kXmlFilter);
        // A cancelled save changes nothing.
        if (path.isEmpty())
            return false;
        // A name given back without an extension takes the default one; the
        // dialog did not look for that file, so replacing it is asked here.
        if (QFileInfo(path).suffix().isEmpty()) {
            path += QStringLiteral(".xml");
            if (QFileInfo::exists(path) && !FileDialogs().ConfirmReplace(path))
                return false;
        }
    }
    // Every live element, wherever it stands and whatever its size, in
    // ascending draw order (elements of one order stay in id order); each
    // takes its place in that order as its id.
    std::vector<LayoutElement*> order;
    for (int i = 0; i < map.Count(); ++i) {
        LayoutElement* e = map.GetElement(i);
        if (!e->m_bFree)
            order.push_back(e);
    }
    std::stable_sort(order.begin(), order.end(),
        [](const LayoutElement* a, const LayoutElement* b) { return a->m_nOrder < b->m_nOrder; });
    for (LayoutElement* e : order) {
        QByteArray picture = e->Picture();
        if (picture.contains("\\\\"))
            e->SetPicture(picture.replace("\\\\", "\\"));
    }
    map.Renumber(order);
    RetiePictures();
    m_nBackgroundTarget = -1;
    map.SetPath(path);
    CAnimationMap& animations = Animations();
    const bool written = map.Save() && (animations.Path().isEmpty() || animations.Save());
    if (!written) {
        // The designer's edits stay; the next save asks for a path again
        // when this one came from the dialog.
        ShowMessage(QStringLiteral("保存失败：%1").arg(path));
        map.SetPath(previousPath);
        Repaint();
        return false;
    }
    if (m_bLogFileSteps)
        WriteLog("%s", "初始化3");
    Layout().LoadMap(path, true);
    // The writer renumbered the live items only; read back, the freed ones
    // are gone and no item shares its id with another.
    if (!animations.Path().isEmpty())
        animations.Load(animations.Path());
    if (m_pPropertyDlg)
        m_pPropertyDlg->Page2()->FillItemList();
    Repaint();
    return true;
}

bool CLayoutEditor::OpenMap()
{
    if (!IsEditing())
        return false;
    const QString path = FileDialogs().OpenFileName(
        QStringLiteral("*.xml"), GetModuleDir() + QStringLiteral("bitmap/*.xml"), kXmlFilter);
    if (path.isEmpty())
        return false;
    if (m_bLogFileSteps)
        WriteLog("%s", "初始化4");
    m_nBackgroundTarget = -1;
    const bool loaded = Layout().LoadMap(path, true);
    Repaint();
    return loaded;
}

void CLayoutEditor::LoadPictures()
{
    if (!IsEditing())
        return;
    // The first selected element gives the place; a pictured one takes the
    // files itself, otherwise each file makes a new element there.
    const std::vector<LayoutElement*> selection = Selection();
    bool placed = false;
    Point at;
    bool intoElement = false;
    if (!selection.empty()) {
        const LayoutElement* first = selection.front();
        at = first->m_rcPos.TopLeft();
        placed = true;
        intoElement = first->m_szDll[0] || first->m_szPicture[0];
    }
    const QStringList files = FileDialogs().OpenFileNames(GetModuleDir(), kPictureFilter);
    CPictureStore& store = m_view.Pictures();
    const QString folder = ElementPictures::ProgramFolder();
    for (const QString& file : files) {
        LayoutElement* e = intoElement ? selection.front() : Layout().AddElement(nullptr, QByteArray());
        if (!e)
            continue;
        if (placed)
            e->SetPosition(at.x, at.y);
        const QByteArray key = ElementPictures::FilePictureKey(Gbk::Encode(file), folder);
        const int kind = PictureLoader::KindOfPath(key);
        CFaceDraw* sprite = store.GetOrCreateSprite(e->m_nId, kind);
        const int index = store.LoadFilePicture(file, key, kind);
        if (index >= 0) {
            e->SetPicture(key);
            ElementPictures::AttachPicture(store, sprite, e, index);
        }
        // Sized to the picture (a file that failed leaves the sprite's size).
        const int w = sprite->m_nPicW;
        const int h = sprite->m_nPicH;
        e->m_rcPos = Rect::FromXYWH(e->m_rcPos.left, e->m_rcPos.top, w, h);
        e->m_rcPic = Rect::FromXYWH(e->m_rcPic.left, e->m_rcPic.top, w, h);
        e->m_rcPicOrig = e->m_rcPic;
        if (kind == CFaceDraw::KindJpg || kind == CFaceDraw::KindGif)
            e->m_bColorKey = false;
        e->m_nOrder = ShiftedOrder(Map().GetMaxOrder(), 10);
        m_view.Painter().Cache().MarkStale(e->m_nOd, w, h);
    }
    Repaint();
}
