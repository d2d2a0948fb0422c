#include "ScrollingPages.h"

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The room the page's controls take at their designed places, with the margin they keep from
// the page's top left corner on the other sides too.
QSize designedExtent(const QWidget *page) {
    QRect extent;
    for (const QWidget *control : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        extent |= control->geometry();
    return QSize(extent.right() + 1 + extent.left(), extent.bottom() + 1 + extent.top());
}

} // namespace

void makePageScrollable(QWidget *page) {
    const QList<QWidget *> controls = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    auto *content = new QWidget(page);
    content->setMinimumSize(designedExtent(page));
    for (QWidget *control : controls)
        control->setParent(content);

    auto *scrollArea = new QScrollArea(page);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    // The page's controls take the focus, never the area around them, and a control that takes
    // it out of sight, by Tab from wherever, is scrolled into view.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidget(content);
    QObject::connect(qApp, &QApplication::focusChanged, scrollArea,
                     [scrollArea, content](QWidget *, QWidget *focused) {
                         if (focused && content->isAncestorOf(focused))
                             scrollArea->ensureWidgetVisible(focused);
                     });
    // The tab widget's own page background shows through, as it does without the area.
    scrollArea->setAutoFillBackground(false);
    scrollArea->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollArea);
    // A page made while it shows would show the area only with the next turn of the event loop,
    // after a frame without its controls.
    scrollArea->show();
}
