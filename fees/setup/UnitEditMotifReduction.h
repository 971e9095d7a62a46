#pragma once

#include "data/entities/UnitCMotifReduction.h"
#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFeeNumberEdit;

// Editor of one reduction reason: its name, its type and its value. A new
// reason is saved and the editor stays open, emptied, for the next one; an
// edited reason is saved and the editor closes.
class TFormEditMotifReduction : public QDialog {
    Q_OBJECT
public:
    TFormEditMotifReduction(const UserSession& session, QWidget* parent = nullptr);

    QLineEdit* EditMotifReduction;
    QComboBox* ComboBox1;
    TFeeNumberEdit* JvValidateEdit1;
    QLabel* LabelExplicationReduction;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The reason being edited; none for a new one.
    std::unique_ptr<TCMotifReduction> UnMotifReduction;
    // Refreshes the list that opened the editor, after a new reason is saved.
    std::function<void()> RafraichirListe;

    // Opens the reason of that id for a change, as stored now; false, nothing
    // shown, when it is gone.
    bool Charger(int id);
    void updateExplicationReduction();
    void BitBtn1Click();

private:
    void showRead();
    // Whether the reason is stored.
    bool save();
    // Closes after a change, or empties the editor for the next reason.
    void showSaved();

    UserSession m_session;
    std::optional<RecordAsRead> m_lue;
    EditedFields m_fields;
    TypedWorkSave m_save;  // the reason typed, until it is stored
};
