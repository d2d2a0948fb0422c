#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

// The tooltips of one column of a view, from a function of the row rather than from the model:
// the list's folder column tells where an entry's outputs go, which depends on the batch's
// options, which the job list does not know. The cells are drawn as the view's own delegate draws
// them.
class CellToolTips : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The text of the row's tooltip; empty for none.
    using TipOf = std::function<QString(int row)>;

    // Becomes the delegate of view's column; lives as long as the view.
    CellToolTips(QAbstractItemView *view, int column, TipOf tipOf);

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    TipOf m_tipOf;
};
