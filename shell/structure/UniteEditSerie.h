#pragma once

#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"
#include "shell/structure/ManageSerie.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// Creates exam series one after the other, or renames one.
class TEditSerieEditSerie : public QDialog {
    Q_OBJECT
public:
    explicit TEditSerieEditSerie(const QString& login, QWidget* parent = nullptr);

    QPushButton* BitBtn1; // "&Enregistrer"
    QPushButton* BitBtn2; // "&Fermer"
    QLabel* Label1;
    QLineEdit* Edit1;
    bool Edit = false; // true: rename the series Id; false: create
    int Id = -1;

    // Opens the series of that number for a rename, as stored now.
    void Charger(int num);
    void BitBtn1Click();

protected:
    void done(int result) override;

private:
    void saveTyped();
    // Empties the dialog for the next series, or closes it after a rename.
    void showSaved();

    ManageSerie m_series;
    std::optional<RecordAsRead> m_lue;
    EditedFields m_fields;
    TypedWorkSave m_save;  // the series typed, until it is stored
};
