#pragma once

#include <QObject>

class QHeaderView;
class QWidget;

// One column of a header takes the width its window gains and gives back what it loses, down to
// the header's minimum, while the other columns keep theirs. It follows the window's outer
// width, which neither the frame a window manager adds nor the layout's settling at the first
// show change. A width the column is given otherwise (the settings, a drag of its edge) is its
// width at the window's width of that moment.
class StretchingColumn : public QObject {
    Q_OBJECT
public:
    // The column's width as it is now belongs to the window's width as it is now.
    StretchingColumn(QWidget *window, QHeaderView *header, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int windowWidth() const;
    void takeWidth(int column);
    void followWindow();

    QWidget *m_window;
    QHeaderView *m_header;
    int m_column;
    int m_givenWidth = 0; // the column's width at the window's width below
    int m_widthGivenAt = 0;
    bool m_following = false; // while the column is resized for the window
};
