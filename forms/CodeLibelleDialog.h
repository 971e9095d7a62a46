#pragma once

#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The edit dialog of a coded item with a label (a language, a section): it
// creates one item after the other, or modifies the one it was opened on.
// "&Enregistrer" checks the code and label, lets the item's own checks speak,
// writes, and then closes (modification) or empties itself for the next item
// (creation). A write that failed leaves the dialog as the user typed it. A modification compares
// what the dialog read with what is stored, and writes nothing over another
// workstation's change: the dialog then shows the stored item, the user's
// typing kept.
class TCodeLibelleDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString codeMissing;
        QString libelleMissing;
        QString modifyFailure; // followed by the error's text
        QString createFailure;
        QString table; // where the items are stored ("langue"): its columns limit the fields
    };

    TCodeLibelleDialog(Texts texts, QWidget* parent = nullptr);

    QLabel* LabelCode;
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;
    QLineEdit* EditCode;
    QLabel* LabelLibelle;
    QLineEdit* EditLibelle;
    bool Edit = false; // true: modify the item of EditCode; false: create

    // The list's refresh after a successful write, or a modification refused
    // because the item was deleted meanwhile.
    std::function<void()> RefreshList;

    // Opens the item of that id for modification, as stored now; AppError
    // when it is gone.
    void OpenRecord(int id);

    void BitBtnEnregistrerClick();
    void BitBtnFermerClick();

protected:
    QFormLayout* Fields() const { return m_fields; }

    // Input checks beyond code and label: the refusal's message, or empty.
    virtual QString CheckChoices() const { return {}; }
    // Uniqueness: the refusal's message, or empty.
    virtual QString CheckUnique(const QString& code, const QString& libelle) const = 0;
    virtual void Write(const QString& code, const QString& libelle) = 0;
    // Empties what CheckChoices reads, for the next item.
    virtual void ClearChoices() {}
    // The item as stored (its code, libelle and what ShowChoices shows).
    virtual RecordAsRead ReadRecord(int id) const = 0;
    // Shows the item's own choices as read, and names their widgets.
    virtual void ShowChoices(const RecordAsRead&) {}
    virtual QList<QWidget*> ChoiceFields() const { return {}; }
    // The item being modified, as read.
    const RecordAsRead& Lue() const { return *m_lue; }

    void done(int result) override;

private:
    void refuse(const QString& message);

    void showRead();
    void saveTyped();
    // Closes (modification) or empties the dialog for the next item.
    void showSaved();
    void write(const QString& code, const QString& libelle);

    Texts m_texts;
    QFormLayout* m_fields;
    std::optional<RecordAsRead> m_lue;
    EditedFields m_edited;
    int m_id = -1;
    TypedWorkSave m_save;  // the item typed, until it is stored
};
