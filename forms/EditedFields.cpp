#include "forms/EditedFields.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
#include "platform/ui/MessageDialogs.h"

#include <QMetaProperty>

EditedFields::EditedFields(const QList<QWidget*>& fields)
{
    for (QWidget* field : fields)
        m_fields.append(field);
}

QVariantList EditedFields::shown() const
{
    QVariantList values;
    for (const QPointer<QWidget>& field : m_fields)
        values.append(field ? field->metaObject()->userProperty().read(field) : QVariant());
    return values;
}

void EditedFields::show(int field, const QVariant& value)
{
    QWidget* widget = m_fields.at(field);
    if (widget)
        widget->metaObject()->userProperty().write(widget, value);
}

void EditedFields::Remember()
{
    m_read = shown();
}

void EditedFields::RefillKeepingTyped(const std::function<void()>& refill)
{
    const QVariantList typed = shown();
    const QVariantList read = m_read;
    refill();
    Remember();
    for (int field = 0; field < m_fields.size() && field < read.size(); ++field) {
        if (typed.at(field) != read.at(field))
            show(field, typed.at(field));
    }
}

bool EditedFields::SaveUnlessChangedElsewhere(const std::function<void()>& save,
                                              const std::function<void()>& refill, QWidget* parent)
{
    try {
        save();
        return true;
    } catch (const RecordChangedElsewhere& changed) {
        KVDataModule->RollbackTransaction();
        PlayFailureSound();
        RefillKeepingTyped(refill);
        MessageDialogs::Warning(changed.message(), parent);
        return false;
    }
}
