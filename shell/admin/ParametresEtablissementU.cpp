/*
 * A dialog that edits the establishment's single configuration row and its logo and signature
 * pictures. The constructor builds the controls, registering every line edit and combo box tied to
 * a column in m_edits or m_combos under that column name; Fill, texts and bindSavedFields all walk
 * these two hashes, so the column name is the one link between a control, the row and the save.
 * Open must run before Enregistrer: it stores the row as read in m_lue along with the year and
 * login, fills the form and remembers the field values. Enregistrer checks the texts, then saves
 * them with both pictures through EstablishmentSettings::Save, compared against m_lue.
 */
#include "shell/admin/ParametresEtablissementU.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "forms/ColumnLimits.h"
#include "forms/FeeNumberEdit.h"
#include "forms/FormWidgets.h"
#include "forms/FormSave.h"
#include "platform/ui/BitmapFile.h"
#include "platform/ui/FormBackground.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "shell/admin/EstablishmentSettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <tuple>

namespace {

// Builds an unparented horizontal layout holding the widgets in the order given; whichever layout
// it is added to takes ownership.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* layout = new QHBoxLayout;
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return layout;
}

} // namespace

TParametresEtablissementF::TParametresEtablissementF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParametresEtablissementF"));
    SetFormBackground(this);
    resize(790, 473);

    // No column is given here, so the French name stays out of m_edits: Fill sets it separately
    // and texts() never returns it, which means the save does not write it.
    EditNomEtablissementFrancais = textEdit("EditNomEtablissementFrancais", 100);
    EditNomEtablissementFrancais->setReadOnly(true); // the first-run wizard sets it
    EditNomEtablissementAnglais = textEdit("EditNomEtablissementAnglais", 100, "nom_en");
    EditDeviseFrancias = textEdit("EditDeviseFrancias", 100, "devise_fr");
    EditDeviseAnglais = textEdit("EditDeviseAnglais", 100, "devise_en");
    EditLocalisation = textEdit("EditLocalisation", 200, "localisation");
    EditTelephone = textEdit("EditTelephone", 50, "telephone");
    EditFax = textEdit("EditFax", 50, "fax");
    EditAdresse = textEdit("EditAdresse", 100, "adresse");
    EditVille = textEdit("EditVille", 100, "ville");
    EditBoitePostale = textEdit("EditBoitePostale", 100, "boite_postale");
    // No column either: EditSession shows the year passed to Fill, and CheckSession and
    // CheckMessages read it, but it is not part of texts().
    EditSession = textEdit("EditSession", 9);
    EditSession->setReadOnly(true);
    ComboBoxCiviliteResponsableEtablissement =
        comboBox("ComboBoxCiviliteResponsableEtablissement",
                 {"Mlle", "Mme", "Mr.", "Sr.", "Abbé"}, "civilite_responsable");
    // This default only lasts until Fill, which overwrites the text with the stored value, even
    // when that value is empty.
    ComboBoxCiviliteResponsableEtablissement->setCurrentText(QStringLiteral("Mr."));
    EditResponsableEtablissement = textEdit("EditResponsableEtablissement", 200, "nom_responsable");
    ComboBoxPrefixeQualiteResponsableEtablissement =
        comboBox("ComboBoxPrefixeQualiteResponsableEtablissement",
                 {"Le", "La", "L'", "L'Abbé", "La Sœur"}, "prefixe_qualite_responsable");
    ComboBoxQualiteResponsableEtablissement =
        comboBox("ComboBoxQualiteResponsableEtablissement",
                 {"Proviseur", "Directeur", "Directrice", "Principal"}, "qualite_responsable");
    ComboBoxPrefixeRegion =
        comboBox("ComboBoxPrefixeRegion", {"du", "de", "de la", "de l'"}, "prefixe_region");
    EditRegionFr = textEdit("EditRegionFr", 100, "region");
    EditRegionEn = textEdit("EditRegionEn", 100, "region_en");
    ComboBoxPrefixeDepartement = comboBox("ComboBoxPrefixeDepartement",
                                          {"du", "de", "de la", "de l'", "des"},
                                          "prefixe_departement");
    EditDepartementFr = textEdit("EditDepartementFr", 100, "departement");
    EditDepartementEn = textEdit("EditDepartementEn", 100, "departement_en");
    JvValidateEditAgeMin = numberEdit("JvValidateEditAgeMin", 3, "age_min");
    JvValidateEditAgeMax = numberEdit("JvValidateEditAgeMax", 3, "age_max");
    // Only the four prefix combos get the fixed 90-pixel width;
    // ComboBoxQualiteResponsableEtablissement keeps its natural width.
    for (QComboBox* prefix : {ComboBoxCiviliteResponsableEtablissement,
                              ComboBoxPrefixeQualiteResponsableEtablissement,
                              ComboBoxPrefixeRegion, ComboBoxPrefixeDepartement})
        prefix->setFixedWidth(90);
    EditCodeEtablissement = textEdit("EditCodeEtablissement", 9, "code_etablissement");
    EditCodeCentre = textEdit("EditCodeCentre", 9, "code_centre");

    const auto picture = [this](const char* name) {
        auto* box = new PictureBox(this);
        box->setObjectName(QLatin1String(name));
        box->setFixedSize(120, 120);
        return box;
    };
    ImageLogo = picture("ImageLogo");
    ButtonChargerLogo = NamedButton(this, QStringLiteral("ButtonChargerLogo"),
                                    QStringLiteral("Charger le logo"));
    ButtonSupprimerLogo = NamedButton(this, QStringLiteral("ButtonSupprimerLogo"),
                                      QStringLiteral("Supprimer le logo"));
    ImageSignature = picture("ImageSignature");
    Button1 = NamedButton(this, QStringLiteral("Button1"), QStringLiteral("Charger la signature"));
    Button2 = NamedButton(this, QStringLiteral("Button2"),
                          QStringLiteral("Supprimer la signature"));
    ButtonEnregistrer = NamedButton(this, QStringLiteral("ButtonEnregistrer"),
                                    QStringLiteral("Enregistrer"));
    ButtonEnregistrer->setDefault(true);
    ButtonFermer = NamedButton(this, QStringLiteral("ButtonFermer"), QStringLiteral("Fermer"));
    // The member is called on every load, so a test can replace it after construction.
    ChoosePictureFile = [this] { return ChooseBitmapFile(this); };
    layOut();
    // Must come after every textEdit, numberEdit and comboBox call, because it copies m_edits and
    // m_combos as they are at that moment; a control created later would not be tracked.
    bindSavedFields();

    connect(ButtonEnregistrer, &QPushButton::clicked, this,
            &TParametresEtablissementF::ButtonEnregistrerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &TParametresEtablissementF::ButtonFermerClick);
    // The identity typed is the work Escape, the close button and Fermer ask
    // before they drop.
    UnsavedWorkGuard::Watch(this);
    connect(ButtonChargerLogo, &QPushButton::clicked, this,
            &TParametresEtablissementF::ButtonChargerLogoClick);
    connect(ButtonSupprimerLogo, &QPushButton::clicked, this,
            &TParametresEtablissementF::ButtonSupprimerLogoClick);
    connect(Button1, &QPushButton::clicked, this, &TParametresEtablissementF::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TParametresEtablissementF::Button2Click);
}

// The column doubles as the key Fill reads from the row and the key texts() hands to the save,
// which keeps the two sides aligned.
QLineEdit* TParametresEtablissementF::textEdit(const char* name, int maxLength,
                                               const QString& column)
{
    QLineEdit* edit = NamedEdit(this, QLatin1String(name), maxLength);
    if (!column.isEmpty()) {
        m_edits.insert(column, edit);
        LimitToColumn(edit, QStringLiteral("configuration.") + column);
    }
    return edit;
}

// The 3-character length and the 0–999 validator both bound the input, so for example "1000"
// cannot be typed. The edit sits in m_edits, so texts() returns the age as text.
QLineEdit* TParametresEtablissementF::numberEdit(const char* name, int maxLength, const QString& column)
{
    // An age: no more than its few digits, whatever the column's range.
    auto* edit = new TFeeNumberEdit(this, QLatin1String(name), 0, true, 999);
    edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LimitToColumn(edit, QStringLiteral("configuration.") + column);
    m_edits.insert(column, edit);
    edit->setValidator(new QIntValidator(0, 999, edit));
    edit->setMaximumWidth(60);
    return edit;
}

QComboBox* TParametresEtablissementF::comboBox(const char* name, const QStringList& items,
                                               const QString& column)
{
    // The entries are suggestions: any typed text is kept.
    auto* combo = new QComboBox(this);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Index -1 leaves the edit blank until Fill or a choice sets it. With NoInsert, typed text is
    // never appended to the list, yet currentText still returns it.
    combo->setCurrentIndex(-1);
    m_combos.insert(column, combo);
    LimitToColumn(combo, QStringLiteral("configuration.") + column);
    return combo;
}

// The fields take the stretch on the left, the picture column sits on the right, and the
// Enregistrer/Fermer row is placed below both.
void TParametresEtablissementF::layOut()
{
    const auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto* fields = new QFormLayout;
    fields->addRow(label(QStringLiteral("Nom (Français/Anglais) : ")),
                   row({EditNomEtablissementFrancais, EditNomEtablissementAnglais}));
    fields->addRow(label(QStringLiteral("Dévise (Français/Anglais): ")),
                   row({EditDeviseFrancias, EditDeviseAnglais}));
    fields->addRow(label(QStringLiteral("Localisation: ")), EditLocalisation);
    fields->addRow(label(QStringLiteral("Téléphone: ")),
                   row({EditTelephone, label(QStringLiteral("Fax: ")), EditFax}));
    fields->addRow(label(QStringLiteral("Adresse: ")),
                   row({EditAdresse, label(QStringLiteral("Ville : ")), EditVille}));
    fields->addRow(label(QStringLiteral("Boîte postale : ")),
                   row({EditBoitePostale, label(QStringLiteral("Année scolaire (aaaa/aaaa):")),
                        EditSession}));
    fields->addRow(label(QStringLiteral("Responsable : ")),
                   row({ComboBoxCiviliteResponsableEtablissement, EditResponsableEtablissement}));
    fields->addRow(label(QStringLiteral("Qualité : ")),
                   row({ComboBoxPrefixeQualiteResponsableEtablissement,
                        ComboBoxQualiteResponsableEtablissement}));
    fields->addRow(label(QStringLiteral("Délégation régionale")),
                   row({ComboBoxPrefixeRegion, EditRegionFr, EditRegionEn}));
    fields->addRow(label(QStringLiteral("Délégation départementale ")),
                   row({ComboBoxPrefixeDepartement, EditDepartementFr, EditDepartementEn}));
    QHBoxLayout* ages = row({JvValidateEditAgeMin, label(QStringLiteral("Age Max :")),
                             JvValidateEditAgeMax});
    // The stretch keeps the two narrow (60-pixel) age edits at the left instead of spreading them
    // across the row.
    ages->addStretch();
    fields->addRow(label(QStringLiteral("Age Min :")), ages);
    fields->addRow(label(QStringLiteral("Code Etablissement")),
                   row({EditCodeEtablissement, label(QStringLiteral("Code Centre")),
                        EditCodeCentre}));

    auto* pictures = new QVBoxLayout;
    // Builds the logo and signature columns the same way: caption, centred picture, load button,
    // remove button, then a small gap.
    for (auto [caption, picture, load, remove] :
         {std::tuple{QStringLiteral("Logo : "), ImageLogo, ButtonChargerLogo, ButtonSupprimerLogo},
          std::tuple{QStringLiteral("Signature : "), ImageSignature, Button1, Button2}}) {
        pictures->addWidget(label(caption));
        pictures->addWidget(picture, 0, Qt::AlignHCenter);
        pictures->addWidget(load);
        pictures->addWidget(remove);
        pictures->addSpacing(6);
    }
    pictures->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(fields, 1);
    body->addSpacing(12);
    body->addLayout(pictures);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(RightButtonRow({ButtonEnregistrer, ButtonFermer}));
}

// The French name is read on its own because it is not in m_edits.
void TParametresEtablissementF::Fill(const SqlResult& configuration, const QString& annee)
{
    EditNomEtablissementFrancais->setText(configuration.text(QStringLiteral("nom_fr")));
    // This loop also fills the age edits from their columns, showing empty text when a column is
    // NULL; the code further down must run after it to replace those blanks with the defaults.
    for (auto edit = m_edits.cbegin(); edit != m_edits.cend(); ++edit)
        edit.value()->setText(configuration.text(edit.key()));
    for (auto combo = m_combos.cbegin(); combo != m_combos.cend(); ++combo)
        combo.value()->setCurrentText(configuration.text(combo.key()));
    EditSession->setText(annee);
    // Only a NULL column shows the placeholder; a stored value that is not NULL is loaded as it
    // is.
    const auto showPicture = [](PictureBox* picture, const QVariant& stored) {
        picture->LoadBytes(stored.isNull() ? PlaceholderLogoBytes() : stored.toByteArray());
    };
    showPicture(ImageLogo, configuration.value(QStringLiteral("logo")));
    showPicture(ImageSignature, configuration.value(QStringLiteral("signature_responsable")));
    const QVariant ageMin = configuration.value(QStringLiteral("age_min"));
    const QVariant ageMax = configuration.value(QStringLiteral("age_max"));
    // When age_min or age_max is NULL, the edit shows EstablishmentSettings' default, so a first
    // save writes that default unless the user changes it.
    JvValidateEditAgeMin->setText(
        ageMin.isNull() ? QString::number(EstablishmentSettings::DefaultAgeMin) : ageMin.toString());
    JvValidateEditAgeMax->setText(
        ageMax.isNull() ? QString::number(EstablishmentSettings::DefaultAgeMax) : ageMax.toString());
}

// Registers the edits and then the combos (in hash order), then two custom fields whose getter and
// setter read and load picture bytes, so the pictures are remembered and restored just like the
// texts.
void TParametresEtablissementF::bindSavedFields()
{
    QList<QWidget*> fields;
    for (QLineEdit* edit : std::as_const(m_edits))
        fields.append(edit);
    for (QComboBox* combo : std::as_const(m_combos))
        fields.append(combo);
    m_fields = EditedFields(fields);
    for (PictureBox* picture : {ImageLogo, ImageSignature})
        m_fields.AddField([picture] { return QVariant(picture->Bytes()); },
                          [picture](const QVariant& bytes) { picture->LoadBytes(bytes.toByteArray()); });
}

void TParametresEtablissementF::Open(const QString& annee, const QString& login)
{
    m_login = login;
    m_annee = annee;
    // Read before the row shown: a change in between is a change since the read.
    m_lue = EstablishmentSettings::ReadAsStored();
    Fill(EstablishmentSettings::Read(), annee);
    // Runs last so that what it records is the form exactly as filled from the row.
    m_fields.Remember();
}

// Keyed by column; the French name and the year are not included, and the pictures reach the save
// separately.
QHash<QString, QString> TParametresEtablissementF::texts() const
{
    QHash<QString, QString> values;
    for (auto edit = m_edits.cbegin(); edit != m_edits.cend(); ++edit)
        values.insert(edit.key(), edit.value()->text());
    for (auto combo = m_combos.cbegin(); combo != m_combos.cend(); ++combo)
        values.insert(combo.key(), combo.value()->currentText());
    return values;
}

bool TParametresEtablissementF::CheckSession() const
{
    return EstablishmentSettings::CheckSession(EditSession->text());
}

void TParametresEtablissementF::ButtonEnregistrerClick()
{
    // The texts are taken once, so the values checked below are the same ones saved.
    const QHash<QString, QString> values = texts();
    const QString messages = EstablishmentSettings::CheckMessages(values, EditSession->text());
    // A message made only of whitespace counts as no problem.
    if (!messages.trimmed().isEmpty()) {
        MessageDialogs::Error(messages, this);
        return;
    }
    // A picture never loaded, or cleared after a refused file, is saved as the placeholder.
    const auto bytes = [](const PictureBox* picture) {
        return picture->IsEmpty() ? PlaceholderLogoBytes() : picture->Bytes();
    };
    // On failure SaveFromForm shows the error and runs the lambda that re-runs Open with the same
    // year and login, which refreshes m_lue; m_fields is passed along with it. The dialog closes
    // only after a successful save.
    const bool saved = SaveFromForm(
        [&] { EstablishmentSettings::Save(m_login, values, bytes(ImageLogo), bytes(ImageSignature), m_lue); },
        {QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), this, MessageKind::Error, {}, &m_fields,
         [this] { Open(m_annee, m_login); }});
    if (saved) {
        PlaySuccessSound();
        close();
    }
}

void TParametresEtablissementF::loadChosenPicture(PictureBox* picture,
                                                  const std::function<void()>& refused,
                                                  MessageKind refusalKind)
{
    // An empty path, from a cancelled choice, leaves the picture untouched and shows nothing.
    const QString path = ChoosePictureFile();
    if (path.isEmpty())
        return;
    const BitmapFileContent content = LoadBitmapFile(path);
    if (content.problem == BitmapFileProblem::None) {
        picture->LoadBytes(content.bytes);
        return;
    }
    // The caller's refusal action runs before the sound and the message: the logo is cleared (and
    // saved as the placeholder if the user saves), while the signature gets the placeholder
    // directly.
    refused();
    PlayFailureSound();
    // A wrong format always gets the plain message whatever refusalKind is, an unreadable file
    // shows the reason the loader returned, and any other problem is reported as the 512 KB size
    // limit.
    if (content.problem == BitmapFileProblem::WrongFormat)
        MessageDialogs::Plain(QStringLiteral("Format de l'image incorrect.\rVeuillez entrer une "
                                             "image ayant l'extension .bmp"),
                              this);
    else if (content.problem == BitmapFileProblem::Unreadable)
        MessageDialogs::Show(refusalKind, content.refusal, MessageButtons::Ok, this);
    else
        MessageDialogs::Show(refusalKind,
                             QStringLiteral("La taille de l'image ne doit pas dépasser 512 Ko."),
                             MessageButtons::Ok, this);
}

void TParametresEtablissementF::ButtonChargerLogoClick()
{
    loadChosenPicture(ImageLogo, [this] { ImageLogo->Clear(); }, MessageKind::Warning);
}

void TParametresEtablissementF::Button1Click()
{
    loadChosenPicture(
        ImageSignature, [this] { ImageSignature->LoadBytes(PlaceholderLogoBytes()); },
        MessageKind::Plain);
}

void TParametresEtablissementF::ButtonSupprimerLogoClick()
{
    if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous la suppression du logo?"), this))
        return;
    // Removal shows the placeholder rather than clearing the box; nothing is stored until
    // Enregistrer.
    ImageLogo->LoadBytes(PlaceholderLogoBytes());
    PlaySuccessSound();
}

void TParametresEtablissementF::Button2Click()
{
    if (!MessageDialogs::Confirm(QStringLiteral("Confirmez-vous la suppression de la signature?"),
                                 this))
        return;
    ImageSignature->LoadBytes(PlaceholderLogoBytes());
    PlaySuccessSound();
}

void TParametresEtablissementF::ButtonFermerClick()
{
    // The close only happens when the guard agrees, and closeEvent then follows.
    if (UnsavedWorkGuard::UserAgreesToClose(this))
        close();
}

void TParametresEtablissementF::closeEvent(QCloseEvent* event)
{
    // KVDataModule is checked for null; when present, every close through close() or the window's
    // close button closes all its data sets, including the close after a save.
    if (KVDataModule)
        KVDataModule->CloseAllDataSet();
    QDialog::closeEvent(event);
}

#include "moc_ParametresEtablissementU.cpp"
