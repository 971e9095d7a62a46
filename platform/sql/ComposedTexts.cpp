/*
 * Replaces each string value in the list with its NFC form and leaves other types as they are.
 */
#include "platform/sql/ComposedTexts.h"

#include <QString>

void ComposedTexts::Compose(QVariantList& values)
{
    for (QVariant& value : values) {
        if (value.typeId() == QMetaType::QString)
            value = value.toString().normalized(QString::NormalizationForm_C);
    }
}
