#pragma once

#include "data/RecordAsRead.h"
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
    // One field per listed fee, ticked or not, found by its id.
    void bindFeeFields();

    UserSession m_session;
    std::optional<RecordAsRead> m_lue; // the user's grants as read
    EditedFields m_fields;
};
