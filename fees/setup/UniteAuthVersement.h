#pragma once

#include "data/RecordAsRead.h"
#include "fees/setup/AuthVersement.h"
#include "data/UserSession.h"
#include "forms/EditedFields.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The fees each user may collect, one user at a time: one ticked item per
// fee he holds a grant for.
class TFormAuthVersement : public QDialog {
    Q_OBJECT
public:
    TFormAuthVersement(const UserSession& session, QWidget* parent = nullptr);

    // The form as the main menu opens it: the active users, the first one's grants.
    static std::unique_ptr<TFormAuthVersement> Prepare(const UserSession& session, QWidget* parent);

    QLabel* LabelUtilisateur;
    QComboBox* ComboBoxUtilisateur;
    QListWidget* CheckListBoxFrais;
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    void RefreshListBox();
    void ComboBoxUtilisateurChange();
    void ButtonEnregistrerClick();

private:
    // Who confirms the save: nobody needed, or the second person who confirmed
    // fees added to the saver's own grants; none when that was refused (told).
    // Raises AppError when the server cannot tell.
    std::optional<AuthVersement::SecondPerson> secondPersonFor(const RecordAsRead& lu, const QList<int>& granted);
    // One field per listed fee, ticked or not, found by its id.
    void bindFeeFields();

    UserSession m_session;
    std::optional<RecordAsRead> m_lue; // the user's grants as read
    EditedFields m_fields;
};
