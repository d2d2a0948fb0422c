#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>
#include <utility>

// Acts on the next modal dialog as a person would once it shows. The code under test opens the
// dialog and runs the dialog's own event loop, so this polls for the active modal widget. A modal
// widget that is not a Dialog fails the test and is closed, so that the test goes on. Keep the
// answer alive until the dialog has been answered.
template <typename Dialog = QDialog> class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(Dialog *)> act) : m_act(std::move(act)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }

    bool seen() const { return m_seen; }

private:
    void poll() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        m_timer.stop();
        m_seen = true;
        if (auto *dialog = qobject_cast<Dialog *>(modal)) {
            m_act(dialog);
            return;
        }
        QTest::qFail(qPrintable(QStringLiteral("unexpected modal %1 \"%2\"")
                                    .arg(QLatin1String(modal->metaObject()->className()),
                                         modal->windowTitle())),
                     __FILE__, __LINE__);
        modal->close();
    }

    std::function<void(Dialog *)> m_act;
    QTimer m_timer;
    bool m_seen = false;
};

// Chooses path in Qt's own file dialog as a person typing it into the name field would.
// selectFile() leaves that field alone once it has the focus, which it gets as soon as the
// dialog is active, so on a busy machine the dialog would answer with nothing chosen.
inline void typeFileName(QFileDialog *dialog, const QString &path) {
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
}
