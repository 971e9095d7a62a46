#pragma once

#include <QCheckBox>

// A "Tout sélectionner" box: its form shows it ticked, unticked or grayed as
// the boxes of its page are; a click on it ticks it (grayed or not) or
// unticks it; a click never leads to the grayed state.
class SelectAllCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit SelectAllCheckBox(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};
