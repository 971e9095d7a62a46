#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A titled group of exclusive choices read and set by position; -1 is "nothing
// chosen", which a group can show before the user picks.
class RadioGroupBox : public QGroupBox {
    Q_OBJECT
public:
    RadioGroupBox(const QString& title, const QStringList& items, Qt::Orientation orientation,
                  QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const;

Q_SIGNALS:
    // A choice made by the user (not by SetItemIndex).
    void ItemClicked(int index);

private:
    QButtonGroup* m_group;
};
