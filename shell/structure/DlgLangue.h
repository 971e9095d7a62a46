#pragma once

#include "forms/CodeLibelleDialog.h"
#include "shell/structure/ManageLangue.h"

// Creates languages one after the other, or changes the label of one.
class TFrmDlgLangue : public TCodeLibelleDialog {
    Q_OBJECT
public:
    TFrmDlgLangue(const UserSession& session, QWidget* parent = nullptr);

protected:
    QString CheckUnique(const QString& code, const QString& libelle) const override;
    void Write(const QString& code, const QString& libelle) override;
    RecordAsRead ReadRecord(int id) const override { return ManageLangue::Read(id); }

private:
    ManageLangue m_langues;
};
