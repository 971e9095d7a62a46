/*
 * Asks AccountAuthority whether the actor may change the target account and shows any refusal as a
 * warning; when the rights cannot be read, the read error is shown and also counts as a refusal.
 */
#include "shell/admin/AccountRefusal.h"
#include "forms/FormWidgets.h"
#include "platform/sql/AppError.h"
#include "platform/ui/MessageDialogs.h"
#include "data/AccountAuthority.h"

bool RefusedByAuthority(const QString& actor, const QString& target, const QStringList& given,
                        QWidget* parent)
{
    try {
        const auto refusal = AccountAuthority::Refusal(actor, target, given);
        if (refusal)
            RefuseInput(*refusal, MessageKind::Warning, parent);
        return refusal.has_value();
    } catch (const AppError& error) {
        RefuseInput(error.message(), MessageKind::Error, parent);
        return true;
    }
}
