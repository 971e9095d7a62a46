#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A titled group of exclusive choices read and set by index, laid out in columns.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);

    // -1 when no item is chosen.
    int ItemIndex() const;
    // Sets the choice and reports it as a click, as a user's choice would.
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return m_items.value(index); }

Q_SIGNALS:
    void clicked(int index);

private:
    QButtonGroup* m_group;
    QList<QRadioButton*> m_items;
};
