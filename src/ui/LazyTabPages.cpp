#include "LazyTabPages.h"

#include <QEvent>
#include <QTabWidget>

#include <utility>

LazyTabPages::LazyTabPages(QTabWidget *tabs, std::vector<Maker> makers)
    : QObject(tabs), m_tabs(tabs), m_makers(std::move(makers)) {
    // A page made current, shown or not yet (the settings choose the page before the window
    // shows), and the current page when the tabs first show.
    connect(tabs, &QTabWidget::currentChanged, this, &LazyTabPages::make);
    tabs->installEventFilter(this);
}

void LazyTabPages::make(int index) {
    if (index < 0 || std::size_t(index) >= m_makers.size() || !m_makers[index])
        return;
    // Emptied first: whatever the maker does to the tabs must not run it again.
    const Maker maker = std::exchange(m_makers[index], nullptr);
    maker(m_tabs->widget(index));
}

bool LazyTabPages::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_tabs && event->type() == QEvent::Show)
        make(m_tabs->currentIndex());
    return QObject::eventFilter(watched, event);
}
