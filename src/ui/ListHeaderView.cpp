#include "ListHeaderView.h"

#include <QTableView>

void ListHeaderView::replaceHorizontalHeader(QTableView *view) {
    const QHeaderView *designed = view->horizontalHeader();
    auto *header = new ListHeaderView(Qt::Horizontal, view);
    header->setHighlightSections(false); // what its measuring rests on
    header->setSectionsClickable(designed->sectionsClickable());
    header->setStretchLastSection(designed->stretchLastSection());
    header->setDefaultAlignment(designed->defaultAlignment());
    header->setVisible(!designed->isHidden());
    view->setHorizontalHeader(header); // deletes the designed one
}

QSize ListHeaderView::sectionSizeFromContents(int logicalIndex) const {
    // As Qt measures a section, less the bold; the list's model gives its sections only texts.
    ensurePolished();
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}
