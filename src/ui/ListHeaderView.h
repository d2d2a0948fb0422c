#pragma once

#include <QHeaderView>

class QTableView;

// The list's column header. Its sections are never highlighted, so they are measured in the
// font they are drawn in: Qt measures every section in bold, as a highlighted one is drawn,
// which has the window load a bold font and its fallbacks at start for nothing else.
class ListHeaderView : public QHeaderView {
    Q_OBJECT
public:
    // Takes the place of the view's horizontal header, with the settings the form gave that one.
    static void replaceHorizontalHeader(QTableView *view);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    using QHeaderView::QHeaderView;
};
