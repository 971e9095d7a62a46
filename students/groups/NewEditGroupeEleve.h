#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"
#include "data/entities/UniteCGroupeEleve.h"
#include "forms/EditedFields.h"
#include "forms/TypedWorkSave.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

// Enters a group's name. A new group is saved and the dialog stays open,
// emptied, for the next one; a renamed group is saved and the dialog closes.
class TFormEditGroupeEleve : public QDialog {
    Q_OBJECT
public:
    TFormEditGroupeEleve(const UserSession& session, QWidget* parent = nullptr);

    QLineEdit* EditGoupeEleve;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The group being renamed; none for a new group.
    std::unique_ptr<TCGroupeEleve> UnGroupeEleve;
    // Refreshes the group list that opened the dialog, after a new group.
    std::function<void()> RafraichirListe;

    // Opens the group for renaming, as stored now.
    void Charger(std::unique_ptr<TCGroupeEleve> groupe);
    void BitBtn1Click();

private:
    // Whether the group is stored.
    bool save(const QString& nom);
    void showSaved();

    UserSession m_session;
    TypedWorkSave m_save;  // the group typed, until it is stored
    std::optional<RecordAsRead> m_lue;
    EditedFields m_fields;
};
