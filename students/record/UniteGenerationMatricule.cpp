/*
 * A dialog that shows and saves the matricule format for one scope: the whole school, a section, a
 * level or a class. Choosing a scope enables the section, level and class lists down to that depth
 * and fills them in cascade; each change ends in RefreshParams. RefreshParams reads the scope's
 * stored format into three parts and shows a sample generated from it. Each part is absent, a
 * fixed value, or generated with a character class and length bounds. Saving reads the parts back
 * into a TCParamMatricule, checks their lengths, and stores it against the format last read
 * (m_formatLu), which is then read again for the next save.
 */
#include "students/record/UniteGenerationMatricule.h"
#include "forms/FormSave.h"
#include "platform/ui/UnsavedWorkGuard.h"

#include "data/entities/UniteCClasse.h"
#include "data/entities/UniteCNiveau.h"
#include "data/entities/UniteCParamMatricule.h"
#include "data/entities/UniteCSection.h"
#include "data/ui/EntityCombos.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "students/record/GenerationMatricule.h"
#include "students/record/StudentFormParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// In a stored part value, "#" marks an absent part and "*" a generated one; any other text is the
// part's fixed value. wholeSchool is the entity code saved with the whole-school scope.
const QString absentPart = QStringLiteral("#");
const QString generatedPart = QStringLiteral("*");
const QString wholeSchool = QStringLiteral("####");

// Indexes in each part's type list, in the order buildPart adds its items.
enum Mode { Absente = 0, Valeur = 1, Generee = 2 };

QSpinBox* lengthEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(name);
    // Length bounds are limited to 0 through 99.
    edit->setRange(0, 99);
    return edit;
}

// The stored character class as the list shows it: "0", "1", anything else digits.
int charIndex(const QString& stored)
{
    // "0" gives Alphanumérique and "1" gives Alphabétique; any other text, such as "2" or an empty
    // one, gives Numérique. Since saving stores the list index as text, indexes 0 to 2 read back
    // as they were saved.
    if (stored == QStringLiteral("0"))
        return 0;
    return stored == QStringLiteral("1") ? 1 : 2;
}

} // namespace

TFormGenerationMatricule::TFormGenerationMatricule(const UserSession& session, QWidget* parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormGenerationMatricule"));
    setWindowTitle(StudentFormCaption(QStringLiteral(" - Paramètres de génération des matricules")));
    ComboBoxPortee = NamedDropDownList(this, QStringLiteral("ComboBoxPortee"));
    ComboBoxPortee->addItems({QStringLiteral("Tout l'établissement"), QStringLiteral("Une section"),
                              QStringLiteral("Un niveau"), QStringLiteral("Une classe")});
    // No scope is chosen at first, so scope() refuses and nothing is shown until the user picks
    // one.
    ComboBoxPortee->setCurrentIndex(-1);
    ComboBoxSection = NamedDropDownList(this, QStringLiteral("ComboBoxSection"));
    ComboBoxNiveau = NamedDropDownList(this, QStringLiteral("ComboBoxNiveau"));
    ComboBoxClasse = NamedDropDownList(this, QStringLiteral("ComboBoxClasse"));
    Prefixe = buildPart(QStringLiteral("Prefixe"));
    Infixe = buildPart(QStringLiteral("Infixe"));
    Suffixe = buildPart(QStringLiteral("Suffixe"));
    EditExemple = NamedEdit(this, QStringLiteral("EditExemple"));
    EditExemple->setReadOnly(true);
    ButtonEnregistrer = NamedButton(this, QStringLiteral("ButtonEnregistrer"), QStringLiteral("Enregistrer"));
    ButtonFermer = NamedButton(this, QStringLiteral("ButtonFermer"), QStringLiteral("Fermer"));

    auto* portee = new QGroupBox(QStringLiteral("Portée"), this);
    auto* porteeFields = new QFormLayout(portee);
    porteeFields->addRow(QStringLiteral("Portée :"), ComboBoxPortee);
    porteeFields->addRow(QStringLiteral("Section :"), ComboBoxSection);
    porteeFields->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    porteeFields->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* parts = new QHBoxLayout;
    // Pointers to the members, so the loop lays out the widgets the members hold rather than
    // copies.
    const QList<std::pair<QString, PartWidgets*>> groups{
        {QStringLiteral("Préfixe"), &Prefixe}, {QStringLiteral("Infixe"), &Infixe}, {QStringLiteral("Suffixe"), &Suffixe}};
    for (const auto& [title, part] : groups) {
        auto* group = new QGroupBox(title, this);
        auto* fields = new QFormLayout(group);
        fields->addRow(QStringLiteral("Type :"), part->mode);
        fields->addRow(QStringLiteral("Caractères :"), part->charClass);
        fields->addRow(QStringLiteral("Valeur :"), part->value);
        fields->addRow(QStringLiteral("Longueur min :"), part->min);
        fields->addRow(QStringLiteral("Longueur max :"), part->max);
        parts->addWidget(group);
    }
    auto* sample = new QFormLayout;
    sample->addRow(QStringLiteral("Exemple :"), EditExemple);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(portee);
    layout->addLayout(parts);
    layout->addLayout(sample);
    layout->addLayout(RightButtonRow({ButtonEnregistrer, ButtonFermer}));

    // The part fields start empty and disabled; the narrower lists stay disabled until a scope
    // needs them.
    ClearParams();
    for (QComboBox* list : {ComboBoxSection, ComboBoxNiveau, ComboBoxClasse})
        list->setEnabled(false);
    // activated fires only on a user's choice, never on a programmatic index change, so the loads
    // inside these handlers do not set them off again.
    ConnectGuarded(ComboBoxPortee, &QComboBox::activated, this, [this] { ComboBoxPorteeChange(); });
    ConnectGuarded(ComboBoxSection, &QComboBox::activated, this, [this] { ComboBoxSectionChange(); });
    ConnectGuarded(ComboBoxNiveau, &QComboBox::activated, this, [this] { ComboBoxNiveauChange(); });
    ConnectGuarded(ComboBoxClasse, &QComboBox::activated, this, [this] { RefreshParams(); });
    connect(ButtonEnregistrer, &QPushButton::clicked, this, [this] { ButtonEnregistrerClick(); });
    UnsavedWorkGuard::CloseOnClick(ButtonFermer, this);
}

// Widget names are built from the prefix, e.g. "Prefixe" gives
// "ComboBoxPrefixeValeurGenereeAbsente" and "EditPrefixeValeur"; the value is limited to
// GenerationMatricule::LongueurPartie characters.
TFormGenerationMatricule::PartWidgets TFormGenerationMatricule::buildPart(const QString& prefix)
{
    PartWidgets part;
    part.mode = NamedDropDownList(this, QStringLiteral("ComboBox%1ValeurGenereeAbsente").arg(prefix));
    part.mode->addItems({QStringLiteral("Absente"), QStringLiteral("Valeur"), QStringLiteral("Générée")});
    part.charClass = NamedDropDownList(this, QStringLiteral("ComboBox%1Char").arg(prefix));
    part.charClass->addItems(
        {QStringLiteral("Alphanumérique"), QStringLiteral("Alphabétique"), QStringLiteral("Numérique")});
    part.value = NamedEdit(this, QStringLiteral("Edit%1Valeur").arg(prefix), GenerationMatricule::LongueurPartie);
    part.min = lengthEdit(this, QStringLiteral("JvValidateEditMin%1").arg(prefix));
    part.max = lengthEdit(this, QStringLiteral("JvValidateEditMax%1").arg(prefix));
    // PartWidgets holds only pointers, so the copy captured here drives the same widgets.
    // currentIndexChanged also fires on programmatic changes, which lets showPart and ClearParams
    // update which fields are enabled.
    connect(part.mode, &QComboBox::currentIndexChanged, this, [this, part] { modeChanged(part); });
    return part;
}

void TFormGenerationMatricule::modeChanged(const PartWidgets& part)
{
    const int mode = part.mode->currentIndex();
    // Generated enables the character class and lengths, a value enables only the value edit, and
    // absent or no type enables none.
    part.charClass->setEnabled(mode == Generee);
    part.min->setEnabled(mode == Generee);
    part.max->setEnabled(mode == Generee);
    part.value->setEnabled(mode == Valeur);
}

void TFormGenerationMatricule::loadSections()
{
    // The list is filled and selected without emitting any signal.
    const QSignalBlocker blocker(ComboBoxSection);
    TCSection::LoadCombobox(ComboBoxSection, m_session.Annee, false);
    Entity::SelectFirstItem(ComboBoxSection);
}

void TFormGenerationMatricule::loadLevels()
{
    const QSignalBlocker blocker(ComboBoxNiveau);
    ComboBoxNiveau->clear();
    // With no section selected, the level list stays empty.
    if (const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection)) {
        TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, m_session.Annee, section->GetId());
        Entity::SelectFirstItem(ComboBoxNiveau);
    }
}

void TFormGenerationMatricule::loadClasses()
{
    const QSignalBlocker blocker(ComboBoxClasse);
    ComboBoxClasse->clear();
    if (const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau)) {
        // Classes are looked up by the level's code, while levels are looked up by the section's
        // id.
        TCClasse::LoadComboboxClasse(ComboBoxClasse, m_session.Annee, niveau->GetCode(), false);
        Entity::SelectFirstItem(ComboBoxClasse);
    }
}

void TFormGenerationMatricule::ComboBoxPorteeChange()
{
    const int portee = ComboBoxPortee->currentIndex();
    // Index 1 enables the section list, 2 adds the level list and 3 the class list; the whole
    // school (0) enables none. For example "Un niveau" enables section and level.
    ComboBoxSection->setEnabled(portee >= 1);
    ComboBoxNiveau->setEnabled(portee >= 2);
    ComboBoxClasse->setEnabled(portee >= 3);
    for (QComboBox* list : {ComboBoxSection, ComboBoxNiveau, ComboBoxClasse}) {
        // Disabled lists are emptied without signals, so no stale entity is left in a list the
        // scope does not use.
        if (!list->isEnabled()) {
            const QSignalBlocker blocker(list);
            list->clear();
        }
    }
    if (portee >= 1)
        loadSections();
    if (portee >= 2)
        loadLevels();
    // For a class scope, a missing section or level is reported and the method returns before the
    // part fields are cleared or refreshed.
    if (portee == 3) {
        if (ComboBoxSection->currentIndex() < 0) {
            MessageDialogs::Plain(QStringLiteral("Veuillez créer les Sections"), this);
            return;
        }
        if (ComboBoxNiveau->currentIndex() < 0) {
            MessageDialogs::Plain(QStringLiteral("Veuillez créer les niveaux"), this);
            return;
        }
        loadClasses();
    }
    ClearParams();
    // Reads and shows the chosen scope's format.
    RefreshParams();
}

void TFormGenerationMatricule::ComboBoxSectionChange()
{
    // Levels are reloaded only when the level list is in use and a section is selected; the class
    // list follows the reloaded level.
    if (ComboBoxNiveau->isEnabled() && ComboBoxSection->currentIndex() >= 0) {
        loadLevels();
        if (ComboBoxClasse->isEnabled())
            loadClasses();
    }
    RefreshParams();
}

void TFormGenerationMatricule::ComboBoxNiveauChange()
{
    // Classes are reloaded only when the class list is in use and a level is selected.
    if (ComboBoxClasse->isEnabled() && ComboBoxNiveau->currentIndex() >= 0)
        loadClasses();
    RefreshParams();
}

void TFormGenerationMatricule::ClearParams()
{
    for (const PartWidgets* part : {&Prefixe, &Infixe, &Suffixe}) {
        // Setting -1 on a type that is already -1 emits no currentIndexChanged, so the fields
        // below are disabled explicitly instead of through modeChanged.
        part->mode->setCurrentIndex(-1);
        part->charClass->setCurrentIndex(-1);
        part->value->clear();
        part->min->setValue(0);
        part->max->setValue(0);
        for (QWidget* widget : std::initializer_list<QWidget*>{part->charClass, part->value, part->min, part->max})
            widget->setEnabled(false);
    }
    EditExemple->clear();
}

// Fills the stored level ("0" to "3", the scope index as text) and the entity code for the chosen
// scope. On refusal it returns false, and shows the message only when tell is set.
bool TFormGenerationMatricule::scope(QString& level, QString& codeEntite, bool tell)
{
    const auto refuse = [&](const QString& message) {
        if (tell)
            MessageDialogs::Plain(message, this);
        return false;
    };
    switch (ComboBoxPortee->currentIndex()) {
    case 0:
        level = QStringLiteral("0");
        codeEntite = wholeSchool;
        return true;
    case 1: {
        const auto section = Entity::CurrentObject<TCSection>(ComboBoxSection);
        if (!section)
            return refuse(QStringLiteral("Veuillez créer les sections"));
        level = QStringLiteral("1");
        codeEntite = section->GetCode();
        return true;
    }
    case 2: {
        const auto niveau = Entity::CurrentObject<TCNiveau>(ComboBoxNiveau);
        if (!niveau)
            return refuse(QStringLiteral("Veuillez créer les niveaux"));
        level = QStringLiteral("2");
        codeEntite = niveau->GetCode();
        return true;
    }
    case 3: {
        const auto classe = Entity::CurrentObject<TCClasse>(ComboBoxClasse);
        if (!classe)
            return refuse(QStringLiteral("Veuillez créer les Classes"));
        level = QStringLiteral("3");
        codeEntite = classe->GetCode();
        return true;
    }
    // Reached with the scope index at -1.
    default:
        // A format belongs to a scope: nothing to show or save before one is chosen.
        return refuse(QStringLiteral("Veuillez choisir la portée du format."));
    }
}

// The stored value decides the type: "#" absent, "*" generated with its class and lengths,
// anything else a fixed value shown as typed.
void TFormGenerationMatricule::showPart(const PartWidgets& part, const QString& value, int min, int max,
                                        const QString& charClass)
{
    if (value == absentPart) {
        part.mode->setCurrentIndex(Absente);
        return;
    }
    if (value == generatedPart) {
        part.mode->setCurrentIndex(Generee);
        part.charClass->setCurrentIndex(charIndex(charClass));
        part.min->setValue(min);
        part.max->setValue(max);
        return;
    }
    part.mode->setCurrentIndex(Valeur);
    part.value->setText(value);
}

void TFormGenerationMatricule::RefreshParams()
{
    ClearParams();
    QString level;
    QString codeEntite;
    // A refusal is shown only once a scope is chosen; with none, the method returns silently with
    // the fields cleared.
    if (!scope(level, codeEntite, ComboBoxPortee->currentIndex() >= 0))
        return;
    // The format stored when the scope is read, handed to GenerationMatricule::Enregistrer on the
    // next save.
    m_formatLu = GenerationMatricule::FormatLu(level, codeEntite);
    const std::unique_ptr<TCParamMatricule> format = TCParamMatricule::FindByLevelCodeEntite(level, codeEntite);
    if (!format) {
        // Nothing stored: the narrower lists have nothing to offer here.
        const int portee = ComboBoxPortee->currentIndex();
        // The loop starts at the list narrower than the scope's own: for "Un niveau" (2) it clears
        // and disables only the class list, and for a class scope (3) none.
        const QList<QComboBox*> lists{ComboBoxSection, ComboBoxNiveau, ComboBoxClasse};
        for (int i = portee; i < lists.size(); ++i) {
            const QSignalBlocker blocker(lists[i]);
            lists[i]->setCurrentIndex(-1);
            lists[i]->setEnabled(false);
        }
        return;
    }
    showPart(Prefixe, format->GetPrefixe(), format->GetPrefixeMin(), format->GetPrefixeMax(),
             format->GetPrefixeChar());
    showPart(Infixe, format->GetInfixe(), format->GetInfixeMin(), format->GetInfixeMax(), format->GetInfixeChar());
    showPart(Suffixe, format->GetSuffixe(), format->GetSuffixeMin(), format->GetSuffixeMax(),
             format->GetSuffixeChar());
    try {
        EditExemple->setText(TCParamMatricule::Generate(*format, true));
    } catch (const AppError& error) {
        // A format with no free matricule left has no sample to show.
        EditExemple->setText(error.message());
    }
}

// Returns null after telling the user why: no usable scope, a fixed value left empty, or no
// generated part.
std::unique_ptr<TCParamMatricule> TFormGenerationMatricule::GetParamMatriculeFromForm()
{
    QString level;
    QString codeEntite;
    if (!scope(level, codeEntite, true))
        return nullptr;
    struct Read {
        QString value;
        QString charClass;
        int min = 0;
        int max = 0;
    };
    const QList<std::pair<const PartWidgets*, QString>> parts{
        {&Prefixe, QStringLiteral("Vous devez saisir la valeur du prefixe.")},
        {&Infixe, QStringLiteral("Vous devez saisir la valeur de l'infixe.")},
        {&Suffixe, QStringLiteral("Vous devez saisir la valeur du suffixe.")}};
    QList<Read> read;
    bool anyGenerated = false;
    for (const auto& [part, emptyMessage] : parts) {
        // An absent part, or one with no type chosen, is saved as "#" with class "0" and both
        // lengths 0.
        Read r{absentPart, QStringLiteral("0")};
        if (part->mode->currentIndex() == Valeur) {
            r.value = part->value->text().trimmed();
            if (r.value.isEmpty()) {
                MessageDialogs::Warning(emptyMessage, this);
                return nullptr;
            }
        } else if (part->mode->currentIndex() == Generee) {
            anyGenerated = true;
            r.value = generatedPart;
            const int index = part->charClass->currentIndex();
            // An unchosen character class is saved as empty text, which charIndex later shows as
            // Numérique.
            r.charClass = index < 0 ? QString() : QString::number(index);
            r.min = part->min->value();
            r.max = part->max->value();
        }
        read.append(r);
    }
    if (!anyGenerated) {
        MessageDialogs::Plain(QStringLiteral("Au moins une composante (Préfixe, Infixe ou Suffixe) doit être générée. "
                                             "Veuillez que c'est le cas"),
                              this);
        return nullptr;
    }
    // Parts go in prefix, infix, suffix order, each as value, min, max and class, followed by the
    // scope's level and entity code.
    return std::make_unique<TCParamMatricule>(read[0].value, read[0].min, read[0].max, read[0].charClass,
                                              read[1].value, read[1].min, read[1].max, read[1].charClass,
                                              read[2].value, read[2].min, read[2].max, read[2].charClass,
                                              QStringLiteral("0"), level, codeEntite);
}

void TFormGenerationMatricule::ButtonEnregistrerClick()
{
    const std::unique_ptr<TCParamMatricule> format = GetParamMatriculeFromForm();
    if (!format)
        return;
    // A non-empty text from VerifierLongueurs explains why the lengths are refused, and nothing is
    // saved.
    const QString refusal = GenerationMatricule::VerifierLongueurs(*format);
    if (!refusal.isEmpty()) {
        RefuseInput(refusal, MessageKind::Warning, this);
        return;
    }
    // Another desk stored this scope's first format at the same instant:
    // told as a change made elsewhere, the typed format kept.
    const FormSaveFailure told{.errorPrefix = QStringLiteral("Une erreur est survenue.\r\n"),
                               .parent = this,
                               .duplicateRefusal = {GenerationMatricule::FormatChangedElsewhere, MessageKind::Warning}};
    // The save passes the user's login, the typed format and the format read at the last refresh
    // or save.
    if (SaveFromForm([&] { GenerationMatricule::Enregistrer(m_session.Login, *format, m_formatLu); }, told))
        UnsavedWorkGuard::MarkFormSaved(this);  // the form stays open on what it saved
    else
        KVDataModule->CloseAllDataSet();
    // What is stored now, whatever became of the save, is what the next one
    // compares with.
    QString level;
    QString codeEntite;
    // A failed re-read is ignored, so m_formatLu keeps its earlier value; no message is shown
    // since tell is false.
    try {
        if (scope(level, codeEntite, false))
            m_formatLu = GenerationMatricule::FormatLu(level, codeEntite);
    } catch (const AppError&) {
    }
}

#include "moc_UniteGenerationMatricule.cpp"
