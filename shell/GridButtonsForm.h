#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QPushButton;
class TResultGrid;

// A list of rows with a row of buttons under it (languages, sections, exams,
// series). Closing the form closes the data module's shared datasets.
class TGridButtonsForm : public QDialog {
    Q_OBJECT
public:
    explicit TGridButtonsForm(const QString& gridName, QWidget* parent = nullptr);

    TResultGrid* Grid() const { return m_grid; }

protected:
    // Buttons appear left to right in the order they are added.
    QPushButton* AddButton(const QString& name, const QString& caption, std::function<void()> click);

    void done(int result) override;

private:
    TResultGrid* m_grid;
    QWidget* m_buttons;
};
