#include "FileIcon.h"

#include <QIconEngine>

namespace {

class FileIconEngine : public QIconEngine {
public:
    FileIconEngine(const QString &pattern, const QList<int> &sizes) : m_pattern(pattern) {
        for (int size : sizes)
            m_sizes.append(QSize(size, size));
    }

    QIconEngine *clone() const override { return new FileIconEngine(*this); }
    bool isNull() override { return m_sizes.isEmpty(); }

    // As an icon of the read files gives them: its images are for the normal mode, off state,
    // and Qt derives the other modes from them.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return mode == QIcon::Normal && state == QIcon::Off ? m_sizes : QList<QSize>();
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return loadedIcon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return loadedIcon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return loadedIcon().pixmap(size, scale, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        loadedIcon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    const QIcon &loadedIcon() {
        if (m_icon.isNull()) {
            for (const QSize &size : std::as_const(m_sizes))
                m_icon.addFile(m_pattern.arg(size.width()), size);
        }
        return m_icon;
    }

    QString m_pattern;
    QList<QSize> m_sizes;
    QIcon m_icon; // the files as read, once drawn
};

} // namespace

QIcon iconFromFiles(const QString &pattern, const QList<int> &sizes) {
    return QIcon(new FileIconEngine(pattern, sizes));
}

QIcon sorvaneFirstIcon() {
    static const QIcon icon = iconFromFiles(QStringLiteral(":/icons/sorvane-%1.png"), {16, 32, 48, 64});
    return icon;
}

QIcon sorvaneIcon() {
    // One icon for the application and the window, so that a platform that draws both reads the
    // files once.
    static const QIcon icon =
        iconFromFiles(QStringLiteral(":/icons/sorvane-%1.png"), {16, 32, 48, 64, 128, 256});
    return icon;
}
