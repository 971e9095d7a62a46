#pragma once

#include "platform/sql/SqlResult.h"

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

    // Deletes the current row's item, numbered by its "num" column, unless its
    // check refuses it (said plainly); the list then reloads. `remove` deletes
    // the item as the row shows it, checks again under the item's lock and
    // returns its refusal, said the same way. A failure is rolled back and
    // shown plainly, and the list reloads.
    void DeleteNumberedRow(const std::function<QString(int)>& check,
                           const std::function<QString(const SqlRow&)>& remove, const std::function<void()>& reload);

    void done(int result) override;

private:
    TResultGrid* m_grid;
    QWidget* m_buttons;
};
