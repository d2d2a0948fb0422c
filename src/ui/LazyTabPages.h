#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QTabWidget;
class QWidget;

// Fills each page of a tab widget with its controls when the page is first shown or made the
// current one, so that a window starts with the controls of the one page it shows. A page's
// controls are made by its maker, given the page, once.
class LazyTabPages : public QObject {
public:
    using Maker = std::function<void(QWidget *page)>;

    // One maker per page, in the pages' order.
    LazyTabPages(QTabWidget *tabs, std::vector<Maker> makers);

    // Fills the page at index now, where it is not yet.
    void make(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTabWidget *m_tabs;
    std::vector<Maker> m_makers; // a page's is emptied once it has run
};
