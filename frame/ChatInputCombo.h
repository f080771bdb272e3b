#pragma once
// The chat input: an editable combo box whose list holds the quick-chat
// phrases. It tells when its list is opened, so that a phrase picked from
// the open list is sent at once, while a phrase reached with the arrow keys
// only fills the input.
#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>

#include <algorithm>

class CChatInputCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CChatInputCombo(QWidget* parent = nullptr)
        : QComboBox(parent)
    {
        setEditable(true);
        // The typed line is sent, never kept as a phrase or completed from one.
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
    }

    void showPopup() override
    {
        Q_EMIT droppedDown();
        // Every phrase shows whole: the list is as wide as its longest
        // phrase, however narrow the input is.
        QAbstractItemView* list = view();
        list->setTextElideMode(Qt::ElideNone);
        int needed = list->sizeHintForColumn(0) + 2 * list->frameWidth() + 8;
        if (count() > maxVisibleItems())
            needed += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        list->setMinimumWidth(std::max(width(), needed));
        QComboBox::showPopup();
    }

Q_SIGNALS:
    void droppedDown();
};
