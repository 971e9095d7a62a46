/*
 * A small dialog that adds one expense category by its label. BitBtn1Click hands the typed label
 * to m_save, whose work saves it and, on success, inserts it into the charge form's combo box and
 * accepts the dialog. save() checks for a duplicate and adds inside one SaveFromForm call.
 */
#include "expenses/enregcatU.h"
#include "forms/ColumnLimits.h"
#include "platform/ui/UnsavedWorkGuard.h"
#include "data/EntitySupport.h"
#include "expenses/Charges.h"
#include "expenses/ExpenseWidgets.h"
#include "expenses/UniteCCategorieCharge.h"
#include "forms/FormWidgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

Tenregcat::Tenregcat(const UserSession& session, QComboBox* categories, QWidget* parent)
    : QDialog(parent), m_session(session), m_categories(categories), m_save(this)
{
    setObjectName(QStringLiteral("enregcat"));
    CategorieEdit = NamedEdit(this, QStringLiteral("CategorieEdit"), 100);
    LimitToColumn(CategorieEdit, QStringLiteral("catcharge.lib"));
    BitBtn1 = NamedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("&Enregistrer"));
    BitBtn2 = NamedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("&Annuler"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Catégorie :"), CategorieEdit);
    LayOutFieldsOverButtons(this, fields, {BitBtn1, BitBtn2});
    resize(420, 120);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (UnsavedWorkGuard::UserAgreesToClose(this))
            reject();
    });
}

void Tenregcat::BitBtn1Click()
{
    const QString lib = CategorieEdit->text().trimmed();
    // The first callback stores and shows; the second receives a stored key and shows it the same
    // way; the third builds the success message.
    m_save.Run({[this, lib] {
                    // Kept before saving, so showSaved can name the category even when it is
                    // reached with only a key.
                    m_tried = lib;
                    if (const int id = save(lib))
                        showSaved(id);
                },
                [this](const QString& key) { showSaved(key.toInt()); },
                [lib](const QString&) {
                    return QStringLiteral("la catégorie de charge « %1 » est enregistrée.").arg(lib);
                },
                {}});
}

int Tenregcat::save(const QString& lib)
{
    QString refusal;
    int id = 0;
    FormSaveFailure told = ExpenseSaveFailure(this);
    // On a duplicate failure the handler asks VerifierCategorie again and shows its answer as a
    // plain message.
    told.duplicateRefusal = {[&] { return Charges::VerifierCategorie(lib); }, MessageKind::Plain};
    const bool saved = SaveFromForm(
        [&] {
            // Checked inside the save, so id stays 0 when the label is refused.
            refusal = Charges::VerifierCategorie(lib);
            if (refusal.isEmpty())
                id = Charges::AjouterCategorie(m_session, lib);
        },
        told);
    // A failure has already been told; 0 tells the caller that nothing was stored.
    if (!saved)
        return 0;
    if (!refusal.isEmpty()) {
        RefuseExpenseInput(refusal, this);
        return 0;
    }
    return id;
}

void Tenregcat::showSaved(int id)
{
    addToList(id, m_tried);
    CategorieEdit->clear();
    accept();
}

void Tenregcat::addToList(int id, const QString& lib)
{
    if (!m_categories)
        return;
    // The list stays in label order, as the loader gives it.
    int at = 0;
    // Stops at the first item that sorts after the label, ignoring case, so equal labels go after:
    // with "Eau" and "Loyer", "Electricité" gets index 1.
    while (at < m_categories->count() && m_categories->itemText(at).compare(lib, Qt::CaseInsensitive) <= 0)
        ++at;
    // The new category's ceiling is set to 0, meaning none.
    m_categories->insertItem(at, lib, QVariant::fromValue(std::make_shared<TCCategorieCharge>(id, lib, 0.0)));
    // The selection moves to the first item, not to the new category.
    m_categories->setCurrentIndex(0);
}

#include "moc_enregcatU.cpp"
