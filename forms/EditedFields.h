#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>

// The fields of a form that edits one stored record. When a save is refused
// because another workstation changed the record since the form read it, the
// form shows the record as stored now, except in the fields the user changed,
// which keep what he typed: a second save then keeps both changes.
//
// A field's value is its widget's user property (a line edit's text, a combo
// box's current text, a check box's state, a spin box's value, a date).
class EditedFields {
public:
    // In the order the form fills them (a level before the series it offers).
    explicit EditedFields(const QList<QWidget*>& fields = {});

    // A field whose value is not a widget's user property (the items of a
    // list), read and shown by the form's own functions.
    void AddField(std::function<QVariant()> shown, std::function<void(const QVariant&)> show);

    // What the fields show now is the record as the form read it.
    void Remember();

    // `refill` shows the record as stored now, which is remembered; then each
    // field the user changed since the last Remember takes back his typing.
    void RefillKeepingTyped(const std::function<void()>& refill);

private:
    struct Field {
        std::function<QVariant()> shown;
        std::function<void(const QVariant&)> show;
    };
    QVariantList shown() const;

    QList<Field> m_fields;
    QVariantList m_read;
};
