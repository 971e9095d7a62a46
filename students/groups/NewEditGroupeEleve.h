#pragma once

#include "data/entities/UniteCGroupeEleve.h"
#include "data/UserSession.h"

#include <QDialog>

#include <functional>
#include <memory>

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

    void BitBtn1Click();

private:
    UserSession m_session;
};
