/*
 * Gathers what the expense forms share: header clicks mapped to field names, refusal messages, the
 * failure handling of saves, and a period check.
 */
#include "expenses/ExpenseWidgets.h"
#include "data/CVFonctions.h"
#include "forms/FeeSetupGrid.h"
#include "forms/FormWidgets.h"

#include <QHeaderView>

void OnTitleClick(TFeeSetupGrid* grid, QWidget* form, const QStringList& fields,
                  std::function<void(const QString& field)> clicked)
{
    // The form is the connection's context, so the connection ends when the form is destroyed.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, form,
                     [form, fields, clicked = std::move(clicked)](int section) {
                         // A section with no entry in fields gives an empty field instead of
                         // failing.
                         const QString field = fields.value(section);
                         RunGuarded(form, [&] { clicked(field); });
                     });
}

void RefuseExpenseInput(const QString& message, QWidget* parent)
{
    RefuseInput(message, MessageKind::Plain, parent);
}

FormSaveFailure ExpenseSaveFailure(QWidget* parent, std::function<void()> afterFailure)
{
    return {.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"),
            .parent = parent,
            .afterFailure = std::move(afterFailure)};
}

bool CheckPeriod(const QDate& debut, const QDate& fin, QWidget* parent)
{
    // Equal dates make a valid one-day period; only a start after the end is refused, both dates
    // shown as dd/MM/yyyy.
    if (debut <= fin)
        return true;
    RefuseInput(QStringLiteral("Période incorrecte : la date de début (") + debut.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(") est postérieure à la date de fin (") + fin.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(")."),
                MessageKind::Warning, parent);
    return false;
}
