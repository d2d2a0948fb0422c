#pragma once

#include "BatchOptions.h"

#include <vector>

class QObject;
class QWidget;

// The controls of the option table's rows on a form, found once by their designer names: the
// batch's options as the controls hold them, and back.
class OptionControls {
public:
    // Groups the radio buttons of each choice, so that they exclude each other, and gives each
    // spin box its range; a control that does not match its row is a fault of the form.
    explicit OptionControls(QWidget *form);

    BatchOptions read() const;
    void write(const BatchOptions &options) const;

private:
    // Per row of the table: a QCheckBox, a QLineEdit, a QButtonGroup, a QSpinBox, a QComboBox or
    // a QTabWidget.
    std::vector<QObject *> m_controls;
};
