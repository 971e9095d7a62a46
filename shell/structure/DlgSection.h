#pragma once

#include "forms/CodeLibelleDialog.h"
#include "shell/structure/ManageSection.h"

class QComboBox;
class QLabel;

// Creates sections one after the other, or changes the label and language of one.
class TFrmDlgSection : public TCodeLibelleDialog {
    Q_OBJECT
public:
    TFrmDlgSection(const UserSession& session, QWidget* parent = nullptr);

    QLabel* LabelLangue;
    QComboBox* ComboBoxLangue; // the languages, each item holding its TCLangue

protected:
    QString CheckChoices() const override;
    QString CheckUnique(const QString& code, const QString& libelle) const override;
    void Write(const QString& code, const QString& libelle) override;
    void ClearChoices() override;
    RecordAsRead ReadRecord(int id) const override { return ManageSection::Read(id); }
    void ShowChoices(const RecordAsRead& section) override;
    QList<QWidget*> ChoiceFields() const override;

private:
    int chosenLanguage() const;

    ManageSection m_sections;
};
