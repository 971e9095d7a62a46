#pragma once

#include "data/RecordAsRead.h"
#include "data/UserSession.h"

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;
class TFeeNumberEdit;

// The new amount of one expense line.
class Tenregseps : public QDialog {
    Q_OBJECT
public:
    Tenregseps(const UserSession& session, QWidget* parent = nullptr);

    std::optional<RecordAsRead> LigneLue; // the line as read when the dialog opened
    // Run once the change is committed (the consultation reloads its list).
    std::function<void()> OnChanged;

    TFeeNumberEdit* JvValidateEdit1;
    QPushButton* BitBtn1; // Valider
    QPushButton* BitBtn2; // Fermer

    void BitBtn1Click();

private:
    UserSession m_session;
};
