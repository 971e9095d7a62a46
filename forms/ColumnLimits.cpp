/*
 * Records on each field, as Qt dynamic properties, the column it was limited to and, for plain
 * text, the limit, so LimitingColumn, LimitStated and PlainTextLimit can read them back. Line
 * edits use maxLength; plain text edits have no such limit, so a textChanged handler cuts them.
 */
#include "forms/ColumnLimits.h"
#include "data/ColumnLengths.h"
#include "forms/FeeNumberEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

const char* const columnProperty = "orvaneColumn";
const char* const limitProperty = "orvaneMaxLength";
const char* const statedProperty = "orvaneStatedLimit";
// What QLineEdit allows when nobody limits it.
constexpr int unlimited = 32767;

} // namespace

void LimitToColumn(QLineEdit* field, const QString& tableColumn)
{
    field->setProperty(columnProperty, tableColumn);
    const int length = ColumnLengths::Of(tableColumn);
    // A length of 0 or less sets nothing. An unlimited field takes the column's length, and a
    // shorter limit stays: maxLength 10 against a column of 30 keeps 10.
    if (length > 0 && (field->maxLength() >= unlimited || length < field->maxLength()))
        field->setMaxLength(length);
}

void LimitToColumn(QComboBox* field, const QString& tableColumn)
{
    field->setProperty(columnProperty, tableColumn);
    // Only an editable combo box has a line edit; a non-editable one just records its column.
    if (QLineEdit* text = field->lineEdit())
        LimitToColumn(text, tableColumn);
}

void LimitToColumn(QPlainTextEdit* field, const QString& tableColumn)
{
    field->setProperty(columnProperty, tableColumn);
    const int length = ColumnLengths::Of(tableColumn);
    if (length <= 0)
        return;
    field->setProperty(limitProperty, length);
    // The field is the connection's context, so the handler ends with the field. The cut text
    // fires textChanged again, which then returns at once.
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, length] {
        const QString text = field->toPlainText();
        if (text.size() <= length)
            return;
        field->setPlainText(text.left(length));
        // setPlainText puts the cursor at the start, so it is moved back to the end.
        field->moveCursor(QTextCursor::End);
    });
}

void LimitToColumn(TFeeNumberEdit* field, const QString& tableColumn)
{
    field->setProperty(columnProperty, tableColumn);
    const qint64 largest = ColumnLengths::LargestScaled(tableColumn, field->Decimals());
    // As for texts, the field's largest value is only ever lowered.
    if (largest > 0 && largest < field->LargestScaled())
        field->SetLargestScaled(largest);
}

void LimitToLength(QLineEdit* field, int length)
{
    // The mark lets LimitStated tell this limit from a column's; no column is recorded.
    field->setProperty(statedProperty, true);
    field->setMaxLength(length);
}

bool LimitStated(const QWidget* field)
{
    return field->property(statedProperty).toBool();
}

QString LimitingColumn(const QWidget* field)
{
    return field->property(columnProperty).toString();
}

int PlainTextLimit(const QPlainTextEdit* field)
{
    return field->property(limitProperty).toInt();
}
