#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The edit dialog of a coded item with a label (a language, a section): it
// creates one item after the other, or modifies the one it was opened on.
// "&Enregistrer" checks the code and label, lets the item's own checks speak,
// writes, and then closes (modification) or empties itself for the next item
// (creation, whether the write succeeded or not).
class TCodeLibelleDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString codeMissing;
        QString libelleMissing;
        QString modifyFailure; // followed by the error's text
        QString createFailure;
    };

    TCodeLibelleDialog(Texts texts, QWidget* parent = nullptr);

    QLabel* LabelCode;
    QPushButton* BitBtnEnregistrer;
    QPushButton* BitBtnFermer;
    QLineEdit* EditCode;
    QLabel* LabelLibelle;
    QLineEdit* EditLibelle;
    bool Edit = false; // true: modify the item of EditCode; false: create

    // The list's refresh after a successful write.
    std::function<void()> RefreshList;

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

    void done(int result) override;

private:
    void refuse(const QString& message);

    Texts m_texts;
    QFormLayout* m_fields;
};
