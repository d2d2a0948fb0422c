#pragma once

#include "ModeOptions.h"

#include <vector>

class QObject;
class QWidget;

// The controls of the option table's rows on a form, found once by their designer names: the
// mode options as the controls hold them, and back.
class OptionControls {
public:
    // Groups the radio buttons of each choice, so that they exclude each other.
    explicit OptionControls(QWidget *form);

    ModeOptions read() const;
    void write(const ModeOptions &options) const;

private:
    // Per row of the table: a QCheckBox, a QLineEdit or a QButtonGroup.
    std::vector<QObject *> m_controls;
};
