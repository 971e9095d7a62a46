#pragma once

#include "data/RecordAsRead.h"
#include "forms/EditedFields.h"
#include "platform/sql/SqlResult.h"
#include "platform/ui/MessageDialogs.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

#include <optional>

class PictureBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The establishment's identity printed on every document: names, mottos,
// address, head of establishment, delegations, codes, age limits, logo and
// the head's signature.
class TParametresEtablissementF : public QDialog {
    Q_OBJECT
public:
    explicit TParametresEtablissementF(QWidget* parent = nullptr);

    QLineEdit* EditNomEtablissementFrancais;
    QLineEdit* EditNomEtablissementAnglais;
    QLineEdit* EditDeviseFrancias;
    QLineEdit* EditDeviseAnglais;
    QLineEdit* EditLocalisation;
    QLineEdit* EditTelephone;
    QLineEdit* EditFax;
    QLineEdit* EditAdresse;
    QLineEdit* EditVille;
    QLineEdit* EditBoitePostale;
    QLineEdit* EditSession;
    QComboBox* ComboBoxCiviliteResponsableEtablissement;
    QLineEdit* EditResponsableEtablissement;
    QComboBox* ComboBoxPrefixeQualiteResponsableEtablissement;
    QComboBox* ComboBoxQualiteResponsableEtablissement;
    QComboBox* ComboBoxPrefixeRegion;
    QLineEdit* EditRegionFr;
    QLineEdit* EditRegionEn;
    QComboBox* ComboBoxPrefixeDepartement;
    QLineEdit* EditDepartementFr;
    QLineEdit* EditDepartementEn;
    QLineEdit* JvValidateEditAgeMin;
    QLineEdit* JvValidateEditAgeMax;
    QLineEdit* EditCodeEtablissement;
    QLineEdit* EditCodeCentre;
    PictureBox* ImageLogo;
    QPushButton* ButtonChargerLogo;
    QPushButton* ButtonSupprimerLogo;
    PictureBox* ImageSignature;
    QPushButton* Button1;   // "Charger la signature"
    QPushButton* Button2;   // "Supprimer la signature"
    QPushButton* ButtonEnregistrer;
    QPushButton* ButtonFermer;

    // The open-picture dialog (tests give the file instead).
    std::function<QString()> ChoosePictureFile;

    // Shows the configuration row and the year; a missing picture shows the placeholder.
    void Fill(const SqlResult& configuration, const QString& annee);
    // Fills the form with the row as stored now, which its save compares with.
    // The year shown, and the user whose save it is.
    void Open(const QString& annee, const QString& login);

    void ButtonEnregistrerClick();
    bool CheckSession() const;
    void ButtonChargerLogoClick();
    void ButtonSupprimerLogoClick();
    void Button1Click();
    void Button2Click();
    void ButtonFermerClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A field of the configuration row, limited to its column's length (and
    // to maxLength when shorter); with no column, a field shown only.
    QLineEdit* textEdit(const char* name, int maxLength, const QString& column = QString());
    // A whole number of the configuration row, of at most maxLength digits.
    QLineEdit* numberEdit(const char* name, int maxLength, const QString& column);
    QComboBox* comboBox(const char* name, const QStringList& items, const QString& column);
    // The texts of the controls, keyed by their column.
    QHash<QString, QString> texts() const;
    // Loads a chosen bitmap into the picture. A refused file plays the failure
    // sound, puts the refused picture in its place and shows why.
    void loadChosenPicture(PictureBox* picture, const std::function<void()>& refused,
                           MessageKind refusalKind);
    void layOut();
    // The fields the save writes, for keeping the user's typing (see EditedFields).
    void bindSavedFields();

    QHash<QString, QLineEdit*> m_edits;
    QHash<QString, QComboBox*> m_combos;
    std::optional<RecordAsRead> m_lue;
    EditedFields m_fields;
    QString m_annee;
    QString m_login;
};
