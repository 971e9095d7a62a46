#pragma once

#include <QCheckBox>

// A "Tout sélectionner" box: it shows a grayed state once boxes of its page
// were changed one by one, and a click on it ticks it (grayed or not) or
// unticks it; a click never leads to the grayed state.
class SelectAllCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit SelectAllCheckBox(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};
