/*
 * Answers tooltip events on valid cells by calling the row function at that moment, so the text
 * follows current state; other help events go to the base delegate.
 */
#include "CellToolTips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

CellToolTips::CellToolTips(QAbstractItemView *view, int column, TipOf tipOf)
    : QStyledItemDelegate(view), m_tipOf(std::move(tipOf)) {
    // The view does not own a column delegate; the parent given above deletes it.
    view->setItemDelegateForColumn(column, this);
}

bool CellToolTips::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                             const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = m_tipOf(index.row());
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // Shown while the pointer stays on the cell, as a model's tooltip is.
    QToolTip::showText(event->globalPos(), tip, view->viewport(), option.rect);
    return true;
}
