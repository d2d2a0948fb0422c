#include "OptionControls.h"

#include "OptionTable.h"
#include "Overloaded.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <stdexcept>

namespace {

// The controls of a form by their names, found in one walk of it: a search by name for each row
// would walk it once a row, and to its end for each row whose control is not made yet.
using NamedControls = QHash<QString, QObject *>;

NamedControls namedControls(QWidget *form) {
    NamedControls named;
    for (QObject *object : form->findChildren<QObject *>()) {
        if (!object->objectName().isEmpty())
            named.insert(object->objectName(), object);
    }
    return named;
}

// Of the row's kind, or a fault of the form; none where there is no control of that name.
template <class Control> Control *controlOf(const NamedControls &form, const char *name) {
    QObject *found = form.value(QString::fromLatin1(name));
    if (found && !qobject_cast<Control *>(found))
        throw std::logic_error(std::string("The control ") + name + " is not of its row's kind");
    return static_cast<Control *>(found);
}

// Values are positions among the choices, so one choice more or less on the form would give stored
// numbers another meaning.
void requireChoices(const OptionRow &row, qsizetype count) {
    if (count != row.choices())
        throw std::logic_error(std::string("The choices of ") + row.control + " do not match");
}

// The group box's radio buttons in their designed order, numbered as the row counts them.
QButtonGroup *groupChoices(QGroupBox *box, const OptionRow &row) {
    // The box becomes the group's parent and deletes it.
    auto *group = new QButtonGroup(box);
    const QList<QRadioButton *> buttons =
        box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    requireChoices(row, buttons.size());
    // With a firstChoice() of 1 and three buttons, the ids are 1, 2 and 3, so checkedId() is
    // already the option's value.
    for (int i = 0; i < row.choices(); ++i)
        group->addButton(buttons[i], row.firstChoice() + i);
    return group;
}

// Checks the button with the given id, or none when no button has it. An exclusive group
// refuses to uncheck its last checked button, so exclusiveness is lifted meanwhile.
void checkOnly(QButtonGroup *group, int id) {
    group->setExclusive(false);
    const QList<QAbstractButton *> buttons = group->buttons();
    for (QAbstractButton *button : buttons)
        button->setChecked(group->id(button) == id);
    // Ids differ within a group, so at most one button is checked when exclusiveness returns.
    group->setExclusive(true);
}

// The row's control in form, ready for its values; none where form has none of its name.
QObject *bind(const NamedControls &form, const OptionRow &row) {
    switch (row.kind) {
    case ControlKind::CheckBox:
        return controlOf<QCheckBox>(form, row.control);
    case ControlKind::Edit:
        return controlOf<QLineEdit>(form, row.control);
    case ControlKind::ItemIndex:
    case ControlKind::ButtonNumber: {
        QGroupBox *box = controlOf<QGroupBox>(form, row.control);
        return box ? groupChoices(box, row) : nullptr;
    }
    case ControlKind::SpinBox: {
        auto *spinBox = controlOf<QSpinBox>(form, row.control);
        if (spinBox)
            spinBox->setRange(row.minimum, row.maximum);
        return spinBox;
    }
    case ControlKind::ComboBox: {
        auto *comboBox = controlOf<QComboBox>(form, row.control);
        if (comboBox)
            requireChoices(row, comboBox->count());
        return comboBox;
    }
    case ControlKind::TabPages: {
        auto *pages = controlOf<QTabWidget>(form, row.control);
        if (pages)
            requireChoices(row, pages->count());
        return pages;
    }
    }
    throw std::logic_error(std::string("No control kind for ") + row.control);
}

int integerOf(const QObject *control, const OptionRow &row) {
    switch (row.kind) {
    case ControlKind::SpinBox:
        return static_cast<const QSpinBox *>(control)->value();
    case ControlKind::ComboBox:
        return static_cast<const QComboBox *>(control)->currentIndex();
    case ControlKind::TabPages:
        return static_cast<const QTabWidget *>(control)->currentIndex();
    default: {
        const int id = static_cast<const QButtonGroup *>(control)->checkedId();
        // QButtonGroup reports -1 for no checked button, which the row translates into its own
        // value for none. A combo box's -1 is passed on as it is.
        return id == -1 ? row.noChoice() : id;
    }
    }
}

void showInteger(QObject *control, const OptionRow &row, int value) {
    switch (row.kind) {
    case ControlKind::SpinBox:
        static_cast<QSpinBox *>(control)->setValue(value);
        break;
    case ControlKind::ComboBox:
        static_cast<QComboBox *>(control)->setCurrentIndex(value);
        break;
    case ControlKind::TabPages:
        // A tab widget cannot show no page: a value that is none leaves the page as it is.
        if (value >= row.minimum && value <= row.maximum)
            static_cast<QTabWidget *>(control)->setCurrentIndex(value);
        break;
    default:
        // A value that matches no id, such as the row's noChoice(), unchecks the whole group.
        checkOnly(static_cast<QButtonGroup *>(control), value);
        break;
    }
}

// Where the value of a row goes and comes from: its control, or the value kept for it.
void showValue(QObject *control, const OptionRow &row, const BatchOptions &options) {
    std::visit(
        Overloaded{
            [&](const OptionField<bool> &field) {
                static_cast<QCheckBox *>(control)->setChecked(field.get(options));
            },
            [&](const OptionField<QString> &field) {
                static_cast<QLineEdit *>(control)->setText(field.get(options));
            },
            [&](const OptionField<int> &field) { showInteger(control, row, field.get(options)); },
        },
        row.field);
}

void readValue(const QObject *control, const OptionRow &row, BatchOptions &options) {
    std::visit(
        Overloaded{
            [&](const OptionField<bool> &field) {
                field.set(options, static_cast<const QCheckBox *>(control)->isChecked());
            },
            [&](const OptionField<QString> &field) {
                field.set(options, static_cast<const QLineEdit *>(control)->text());
            },
            [&](const OptionField<int> &field) { field.set(options, integerOf(control, row)); },
        },
        row.field);
}

} // namespace

OptionControls::OptionControls(QWidget *form) {
    const NamedControls named = namedControls(form);
    for (const OptionRow &row : optionTable())
        m_controls.push_back(::bind(named, row));
}

void OptionControls::bind(QWidget *part) {
    const NamedControls named = namedControls(part);
    const std::span<const OptionRow> rows = optionTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (m_controls[i])
            continue;
        m_controls[i] = ::bind(named, rows[i]);
        if (m_controls[i])
            showValue(m_controls[i], rows[i], m_unbound);
    }
}

BatchOptions OptionControls::read() const {
    BatchOptions options = m_unbound;
    const std::span<const OptionRow> rows = optionTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (m_controls[i])
            readValue(m_controls[i], rows[i], options);
    }
    return options;
}

void OptionControls::write(const BatchOptions &options) {
    m_unbound = options;
    const std::span<const OptionRow> rows = optionTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (m_controls[i])
            showValue(m_controls[i], rows[i], options);
    }
}
