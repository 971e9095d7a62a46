#include "expenses/ExpenseWidgets.h"
#include "data/CVFonctions.h"
#include "forms/FeeSetupGrid.h"
#include "forms/FeeSetupSave.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"

#include <QHeaderView>

void OnTitleClick(TFeeSetupGrid* grid, QWidget* form, const QStringList& fields,
                  std::function<void(const QString& field)> clicked)
{
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, form,
                     [form, fields, clicked = std::move(clicked)](int section) {
                         const QString field = fields.value(section);
                         RunGuarded(form, [&] { clicked(field); });
                     });
}

void RefuseExpenseInput(const QString& message, QWidget* parent)
{
    RefuseInput(message, MessageKind::Plain, parent);
}

void ShowExpenseFailure(const AppError& error, QWidget* parent)
{
    ShowFeeSetupFailure(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), error, parent);
}

bool RunExpenseWrite(QWidget* parent, const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const AppError& error) {
        ShowExpenseFailure(error, parent);
        return false;
    }
}

bool RunExpenseDeletion(QWidget* parent, const std::function<void()>& write, const std::function<void()>& reload)
{
    try {
        write();
        return true;
    } catch (const AppError& error) {
        ShowDeletionFailure(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"), error,
                            MessageKind::Error, reload, parent);
        return false;
    }
}

bool CheckPeriod(const QDate& debut, const QDate& fin, QWidget* parent)
{
    if (debut <= fin)
        return true;
    RefuseInput(QStringLiteral("Période incorrecte : la date de début (") + debut.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(") est postérieure à la date de fin (") + fin.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(")."),
                MessageKind::Warning, parent);
    return false;
}
