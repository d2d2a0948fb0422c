#pragma once

#include "BatchOptions.h"

#include <vector>

class QObject;
class QWidget;

// The controls of the option table's rows on a form, found once by their designer names: the
// batch's options as the controls hold them, and back. A row whose control is not made yet (on a
// tab page not yet shown) keeps its value here until the control is made and bound.
class OptionControls {
public:
    // Binds the rows whose controls the form has: groups the radio buttons of each choice, so
    // that they exclude each other, and gives each spin box its range; a control that does not
    // match its row is a fault of the form.
    explicit OptionControls(QWidget *form);

    // Binds the rows whose controls have since been made in part, and shows them their values.
    void bind(QWidget *part);

    BatchOptions read() const;
    void write(const BatchOptions &options);

private:
    // Per row of the table: a QCheckBox, a QLineEdit, a QButtonGroup, a QSpinBox, a QComboBox or
    // a QTabWidget; none while the control is not made.
    std::vector<QObject *> m_controls;
    BatchOptions m_unbound; // the values of the rows without a control
};
