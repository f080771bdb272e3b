#pragma once
// The frame's match-message box: a shaped message box in the form of the
// skin picture "比赛消息.bmp", without buttons, that writes its text in light
// blue into the picture's text place. The frame shows the server's match
// news in it and closes it with the still texts.
#include "foundation/skin/ShapeMsgBoxDlg.h"

#include <QString>

class CMatchMessagePopup : public CShapeMsgBoxDlg {
    Q_OBJECT
public:
    // The picture's key colour (magenta), its tolerance, and the text.
    static constexpr COLORREF kKey = 16711935;
    static constexpr COLORREF kTolerance = 65793;
    static constexpr COLORREF kTextColour = 16639415;
    static constexpr int kTextLeft = 57;
    static constexpr int kTextTop = 16;
    static constexpr int kTextWidth = 200;
    static constexpr int kTextHeight = 40;

    // picture: the path of "比赛消息.bmp" the box takes its shape from.
    explicit CMatchMessagePopup(const QString& picture, QWidget* parent = nullptr);
    ~CMatchMessagePopup() override;

    const QString& Picture() const { return m_strPicture; }

    void OnButtonsLaidOut() override;

protected:
    void OnDrawContent(QPainter& painter) override;

private:
    QString m_strPicture;
};
