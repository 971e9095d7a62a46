/*
 * Keeps getter and setter pairs for a form's fields and a snapshot of their values as read.
 * RefillKeepingTyped compares the current values with that snapshot, refills, and puts back only
 * the values that changed.
 */
#include "forms/EditedFields.h"

#include "data/CVFonctions.h"
#include "data/KVDataModuleU.h"
#include "data/RecordChangedElsewhere.h"
#include "platform/ui/MessageDialogs.h"

#include <QMetaProperty>
#include <QPointer>

EditedFields::EditedFields(const QList<QWidget*>& fields)
{
    for (QWidget* field : fields) {
        // Through QPointer, a destroyed widget reads as an empty QVariant and ignores writes.
        const QPointer<QWidget> widget(field);
        AddField([widget] { return widget ? widget->metaObject()->userProperty().read(widget) : QVariant(); },
                 [widget](const QVariant& value) {
                     if (widget)
                         widget->metaObject()->userProperty().write(widget, value);
                 });
    }
}

void EditedFields::AddField(std::function<QVariant()> shown, std::function<void(const QVariant&)> show)
{
    m_fields.append({std::move(shown), std::move(show)});
}

QVariantList EditedFields::shown() const
{
    QVariantList values;
    for (const Field& field : m_fields)
        values.append(field.shown());
    return values;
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
    // A field added after the last Remember has no read value and keeps what the refill shows.
    // Changed fields are restored in the order given, so a level comes back before its series.
    for (int field = 0; field < m_fields.size() && field < read.size(); ++field) {
        if (typed.at(field) != read.at(field))
            m_fields.at(field).show(typed.at(field));
    }
}
