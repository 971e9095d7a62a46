/*
 * Lays radio buttons out in one row or one column, with each group id equal to the button's
 * position, so ItemIndex and SetItemIndex work in positions directly. Only a user's click is
 * forwarded as ItemClicked, because setChecked does not raise the group's idClicked.
 */
#include "platform/ui/RadioGroupBox.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

RadioGroupBox::RadioGroupBox(const QString& title, const QStringList& items,
                             Qt::Orientation orientation, QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    auto* layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight
                                                                : QBoxLayout::TopToBottom,
                                  this);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items.at(index), this);
        m_group->addButton(button, index);
        layout->addWidget(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroupBox::ItemClicked);
}

int RadioGroupBox::ItemIndex() const
{
    return m_group->checkedId();
}

void RadioGroupBox::SetItemIndex(int index)
{
    // An index that has a button checks it; any other index, such as -1, clears the choice.
    if (QAbstractButton* button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group unchecks its last button only while not exclusive.
    m_group->setExclusive(false);
    for (QAbstractButton* button : m_group->buttons())
        button->setChecked(false);
    // Exclusivity comes back once all are unchecked, so later choices still replace one another.
    m_group->setExclusive(true);
}

QRadioButton* RadioGroupBox::Item(int index) const
{
    // Null when no button has that index.
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

#include "moc_RadioGroupBox.cpp"
