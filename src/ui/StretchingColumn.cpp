/*
 * Remembers the column's width together with the window's outer width at that moment; on a resize
 * of the window, the column gets that width plus the window's change since.
 */
#include "StretchingColumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QWidget>

#include <algorithm>

StretchingColumn::StretchingColumn(QWidget *window, QHeaderView *header, int column)
    : QObject(header), m_window(window), m_header(header), m_column(column) {
    takeWidth(column);
    connect(header, &QHeaderView::sectionResized, this, &StretchingColumn::takeWidth);
    window->installEventFilter(this);
}

bool StretchingColumn::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_window && event->type() == QEvent::Resize)
        followWindow();
    return QObject::eventFilter(watched, event);
}

int StretchingColumn::windowWidth() const {
    return m_window->frameGeometry().width();
}

void StretchingColumn::takeWidth(int column) {
    if (column != m_column || m_following)
        return;
    m_givenWidth = m_header->sectionSize(m_column);
    m_widthGivenAt = windowWidth();
}

void StretchingColumn::followWindow() {
    // Given 200 at a window of 800, a window of 900 makes 300; reckoning from the pair loses
    // nothing while the minimum holds.
    const int width =
        std::max(m_header->minimumSectionSize(), m_givenWidth + windowWidth() - m_widthGivenAt);
    // resizeSection emits sectionResized at once; unflagged, takeWidth would store the clamped
    // width as given.
    m_following = true;
    m_header->resizeSection(m_column, width);
    m_following = false;
}
