/*
 * Builds a titled group of radio buttons laid out row by row, where each button's group id is its
 * position in the list, so ids and indexes are the same numbers.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items.at(i), this);
        m_items << item;
        m_group->addButton(item, i);
        // With three columns, item 5 lands at row 1, column 2.
        layout->addWidget(item, i / columns, i % columns);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGroup::clicked);
}

int TRadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QRadioButton* item = m_items.value(index))
        item->setChecked(true);
    Q_EMIT clicked(index);
}

#include "moc_RadioGroup.cpp"
