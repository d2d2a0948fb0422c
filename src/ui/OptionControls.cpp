#include "OptionControls.h"

#include "Overloaded.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <stdexcept>

namespace {

template <class Control> Control *controlOf(QWidget *form, const char *name) {
    auto *control = form->findChild<Control *>(QString::fromLatin1(name));
    if (!control)
        throw std::logic_error(std::string("The form has no control ") + name);
    return control;
}

// The group box's radio buttons in their designed order, numbered as the row counts them.
QButtonGroup *groupChoices(QGroupBox *box, const OptionRow &row) {
    auto *group = new QButtonGroup(box);
    const QList<QRadioButton *> buttons =
        box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    if (buttons.size() != row.choices)
        throw std::logic_error(std::string("The choices of ") + row.control + " do not match");
    const int first = row.kind == OptionRow::Kind::ItemIndex ? 0 : 1;
    for (int i = 0; i < row.choices; ++i)
        group->addButton(buttons[i], first + i);
    return group;
}

// Checks the button with the given id, or none when no button has it. An exclusive group
// refuses to uncheck its last checked button, so exclusiveness is lifted meanwhile.
void checkOnly(QButtonGroup *group, int id) {
    group->setExclusive(false);
    const QList<QAbstractButton *> buttons = group->buttons();
    for (QAbstractButton *button : buttons)
        button->setChecked(group->id(button) == id);
    group->setExclusive(true);
}

int noChoice(const OptionRow &row) {
    return row.kind == OptionRow::Kind::ItemIndex ? -1 : 0;
}

} // namespace

OptionControls::OptionControls(QWidget *form) {
    for (const OptionRow &row : optionTable()) {
        switch (row.kind) {
        case OptionRow::Kind::Flag:
            m_controls.push_back(controlOf<QCheckBox>(form, row.control));
            break;
        case OptionRow::Kind::Text:
            m_controls.push_back(controlOf<QLineEdit>(form, row.control));
            break;
        case OptionRow::Kind::ItemIndex:
        case OptionRow::Kind::ButtonNumber:
            m_controls.push_back(groupChoices(controlOf<QGroupBox>(form, row.control), row));
            break;
        }
    }
}

ModeOptions OptionControls::read() const {
    ModeOptions options;
    const std::span<const OptionRow> rows = optionTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QObject *control = m_controls[i];
        std::visit(Overloaded{
                       [&](const Field<bool, ModeOptions> &field) {
                           field.ref(options) = static_cast<QCheckBox *>(control)->isChecked();
                       },
                       [&](const Field<QString, ModeOptions> &field) {
                           field.ref(options) = static_cast<QLineEdit *>(control)->text();
                       },
                       [&](const Field<int, ModeOptions> &field) {
                           const int id = static_cast<QButtonGroup *>(control)->checkedId();
                           field.ref(options) = id == -1 ? noChoice(rows[i]) : id;
                       },
                   },
                   rows[i].field);
    }
    return options;
}

void OptionControls::write(const ModeOptions &options) const {
    const std::span<const OptionRow> rows = optionTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QObject *control = m_controls[i];
        std::visit(Overloaded{
                       [&](const Field<bool, ModeOptions> &field) {
                           static_cast<QCheckBox *>(control)->setChecked(field.value(options));
                       },
                       [&](const Field<QString, ModeOptions> &field) {
                           static_cast<QLineEdit *>(control)->setText(field.value(options));
                       },
                       [&](const Field<int, ModeOptions> &field) {
                           checkOnly(static_cast<QButtonGroup *>(control), field.value(options));
                       },
                   },
                   rows[i].field);
    }
}
