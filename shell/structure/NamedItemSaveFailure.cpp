/*
 * Builds the failure handling that named-item dialogs pass to their save; refill is kept only when
 * edited is given, since a creation has no stored item to show again.
 */
#include "shell/structure/NamedItemSaveFailure.h"

FormSaveFailure NamedItemSaveFailure(QWidget* dialog, const QString& taken, EditedFields* edited,
                                     std::function<void()> refill)
{
    return {.errorPrefix = QStringLiteral("Une erreur est survenue. Opération annulée.\r"),
            .parent = dialog,
            .kind = MessageKind::Plain,
            .duplicateRefusal = {taken, MessageKind::Error},
            .fields = edited,
            .refill = edited ? std::move(refill) : std::function<void()>()};
}
